/*
 * Gives the home tests small working versions of the game screens, tutorial, level menu and page
 * that the hub talks to. Each handler reports back through GlobalEventHandle's page event, with a
 * page name and a level or 0, and the game screens reach it through a pause dialog.
 */
#include "tests/home/HomeProbes.h"

#include "engine/data/store.h"
#include "foundation/dialogs/Utils.h"
#include "foundation/events/GameHost.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "games/line_connect/model/G3BoardGenerator.h"
#include "games/number_merge/game1/Game1DataLoader.h"

REGISTER_COMPONENT(GameScreenProbe);
REGISTER_COMPONENT(TutorialProbe);
REGISTER_METHOD(TutorialProbe, OnClickSkip);
REGISTER_COMPONENT(LevelMenuProbe);
REGISTER_METHOD_ARG(LevelMenuProbe, OnClickLevel, int);
REGISTER_COMPONENT(PageProbe);
REGISTER_METHOD(PageProbe, OnClickReturn);

namespace {
void OpenPause(GameHost* host, std::function<void()> endRun) {
    ++GameScreenProbe::returns;
    // The callback runs after OpenPause has returned, so endRun is captured by copy, while host is
    // a bare pointer that must outlive the dialog.
    Utils::ShowPause(0, [host, endRun] {
        endRun();
        // Cleared before the events go out, so a listener that reads the saved id finds no run to
        // resume.
        GM::GetInstance().SetSavedGameID(0);
        GlobalEventHandle::EmitDoGoHome();
        GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
        host->HideTopBtn();
    }, {}, {});
}
}  // namespace

void GameScreenProbe::Awake() {
    // One probe serves both games by looking for either model on its own object, so the model must
    // already be there.
    if (auto* game1 = GetComponent<Game1DataLoader>())
        game1->OnClickReturnHandle = [](GameHost* host) { OpenPause(host, [] { GM::GetInstance().SaveScore(1, 0); }); };
    if (auto* game3 = GetComponent<G3BoardGenerator>())
        game3->OnClickReturnHandle = [game3](GameHost* host) { OpenPause(host, [game3] { game3->DestroyMap(); }); };
}

void TutorialProbe::OnClickSkip() {
    // Set before Game01 is requested, so that the game opens with its guide already done.
    engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_01, 1);
    GlobalEventHandle::EmitClickPageButtonHandle("Game01", 0);
    engine::Destroy(gameObject());
}

void LevelMenuProbe::OnClickLevel(int level) {
    GlobalEventHandle::EmitClickPageButtonHandle("Game03", level);
    // Only hidden, unlike the tutorial, which is destroyed.
    gameObject()->SetActive(false);
}

void PageProbe::OnClickReturn() { GlobalEventHandle::EmitClickPageButtonHandle("main", 0); }
