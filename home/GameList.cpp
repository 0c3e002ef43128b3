/*
 * Decides whether the card list or the game area is shown, and brings a game up in that area.
 * Callers switch the two panels first; LoadGame then hides the cached screens and either restarts
 * the wanted one or makes it from its template, and a failure goes through ReturnToList back to
 * the cards. m_gameDict keeps the screens made so far. m_unavailable keeps Init from resuming a
 * game that failed, which matters because returning to the list can raise DoGoHome and so run Init
 * again.
 */
#include "home/GameList.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/store.h"
#include "engine/data/templates.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "foundation/ads/FreeGemVideoButton.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/dialogs/Utils.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "games/line_connect/model/G3BoardGenerator.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/G2Block.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "home/Game2Launch.h"

REGISTER_COMPONENT(GameList);
REGISTER_METHOD_ARG(GameList, OnClickStartGame, int);
REGISTER_METHOD(GameList, OnClickReturn);
REGISTER_METHOD_ARG(GameList, OnClickGameCard, int);

namespace {

const char* TemplateFor(int id) {
    switch (id) {
        case 1:
            return "Prefabs/G001";
        case 2:
            return "Prefabs/G002";
        case 3:
            return "Prefabs/G00301";
        default:
            return nullptr;
    }
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void GameList::Bind(engine::Fields& f) {
    f.Field("gamelist", gamelist);
    f.Field("content", content);
    f.Field("m_video", m_video);
    f.Field("m_videoTimer", m_videoTimer);
    f.Field("m_btn_return", m_btn_return);
    f.Field("m_maxNumber01", m_maxNumber01);
    f.Field("m_maxNumber02", m_maxNumber02);
    f.Field("m_maxNumber03", m_maxNumber03);
    f.Field("m_txt_maxScore01", m_txt_maxScore01);
    f.Field("m_txt_maxScore02", m_txt_maxScore02);
    f.Field("m_txt_maxScore03", m_txt_maxScore03);
    f.Field("m_node001", m_node001);
    f.Field("m_node002", m_node002);
    f.Field("m_arrow", m_arrow);
    f.Field("m_img_finger", m_img_finger);
    f.Field("m_record_number", m_record_number);
}

void GameList::Start() {
    // Read before Init, which starts the merge demo through LoadGame: the demo moves this block,
    // and its reset puts the block back where it is found here.
    if (m_node002) m_savePage2Block = m_node002->transform()->localPosition();
    Init();
    PlayRecordAni();
    // Subscribed after Init, so a DoGoHome raised while Init is still running cannot enter it a
    // second time during Start.
    InitEvent();
    StartFirstRunGuide();
    m_started = true;
}

void GameList::OnEnable() {
    // Skipped until Start has run, because the demo's saved block position is still zero before
    // that.
    if (m_started) PlayRecordAni();
}

void GameList::Update() {
    Utils::BackListener(gameObject(), [this] {
        if (GM::GetInstance().GameId() != 0) OnClickReturn();
        else Utils::ExitGame();
    });
}

void GameList::OnDestroy() { DestroyEvent(); }

void GameList::InitEvent() {
    GlobalEventHandle::DoGoHome += {this, &GameList::Init};
    GlobalEventHandle::OnRefreshAchiveHandle += {this, &GameList::RefreshRecord};
    GlobalEventHandle::OnRefreshMaxScoreHandle += {this, &GameList::RefreshMaxScore};
    m_subscribed = true;
}

void GameList::DestroyEvent() {
    // Start may never have run when the object is destroyed; then there is nothing to remove.
    if (!m_subscribed) return;
    GlobalEventHandle::DoGoHome -= {this, &GameList::Init};
    GlobalEventHandle::OnRefreshAchiveHandle -= {this, &GameList::RefreshRecord};
    GlobalEventHandle::OnRefreshMaxScoreHandle -= {this, &GameList::RefreshMaxScore};
    m_subscribed = false;
}

void GameList::Init() {
    GM& gm = GM::GetInstance();
    const int savedId = gm.GetSavedGameID();
    // A game that already failed in this scene is treated as no saved game, so the list is shown
    // instead of failing again.
    const bool saved = savedId != 0 && m_unavailable.count(savedId) == 0;
    SetShown(gamelist, !saved);
    SetShown(content, saved);
    // The level saved for game 3 is passed whatever the game is; games 1 and 2 ignore the value.
    LoadGame(saved ? savedId : 0, gm.GetScore(3), false);
    RefreshRecord(Constant::CONSATNT_ACHIVE_TYPE_3);
    RefreshMaxScore({std::to_string(gm.GetScoreRecord(1)), std::to_string(gm.GetScoreRecord(2)),
                     std::to_string(gm.GetScoreRecord(3))});
}

// Expects the caller to have switched the list and content panels already: their active state
// decides here whether the demos play and the top buttons show. Id 0 stops after that and loads
// nothing.
void GameList::LoadGame(int id, int value, bool isPageIn) {
    PlayRecordAni();
    if (FreeGemVideoButton* video = VideoButton()) video->ShowIfReady();
    if (content && content->activeSelf()) ShowTopBtn();
    else HideTopBtn();
    if (id == 0) return;

    for (auto& [gameId, screen] : m_gameDict) SetShown(screen, false);
    auto cached = m_gameDict.find(id);
    // A cached entry can hold an empty Ref; the screen is then made anew and replaces the entry.
    Launch launch = cached != m_gameDict.end() && cached->second ? RestartCachedGame(id, value)
                                                                 : CreateGameScreen(id, value);
    if (launch != Launch::Shown) {
        ReturnToList();
        // Must follow ReturnToList, which itself asks for "main": in the other order the list
        // would replace the level menu.
        if (launch == Launch::LevelMenu) GlobalEventHandle::EmitClickPageButtonHandle("G003", 0);
        return;
    }
    if (isPageIn) PlayGameIn();
}

// Needs a live entry for the id in m_gameDict, as LoadGame has checked.
GameList::Launch GameList::RestartCachedGame(int id, int value) {
    m_gameDict[id]->SetActive(true);
    switch (id) {
        case 1:
            if (Game1DataLoader* model = Game1DataLoader::GetInstance()) {
                model->StartNewGame();
                return Launch::Shown;
            }
            break;
        case 2:
            if (Game2Launch::StartNewGame()) return Launch::Shown;
            break;
        case 3:
            return StartGame3(value);
    }
    engine::Debug::LogError("game " + std::to_string(id) + " not restarted: its board model is missing");
    // Only Init looks at this set, so tapping the game's card still tries it again.
    m_unavailable.insert(id);
    return Launch::Failed;
}

GameList::Launch GameList::CreateGameScreen(int id, int value) {
    const char* path = TemplateFor(id);
    engine::TemplateResult made;
    if (path) made = engine::Templates::TryInstantiate(path, content.get());
    if (!made.object) {
        engine::Debug::LogError("game " + std::to_string(id) + " not shown: " +
                                (path ? made.error : std::string("no such game")));
        m_unavailable.insert(id);
        return Launch::Failed;
    }
    m_gameDict[id] = made.object;
    // Games 1 and 2 get no start call when their screen is first made, only on a restart; game 3
    // needs one here because its level comes from the caller.
    return id == 3 ? StartGame3(value) : Launch::Shown;
}

GameList::Launch GameList::StartGame3(int value) {
    G3BoardGenerator* model = G3BoardGenerator::GetInstance();
    if (!model) {
        engine::Debug::LogError("game 3 not started: its board model is missing");
        m_unavailable.insert(3);
        return Launch::Failed;
    }
    // Value 0 means no level was asked for: with a board it is shown unchanged, without one the
    // level menu opens. Value 12 skips this and starts level 12.
    if (value == 0) return model->HasBoard() ? Launch::Shown : Launch::LevelMenu;
    // A level missing from the table is logged by the model, which also drops it as the saved game.
    return model->StartNewGame(value) ? Launch::Shown : Launch::Failed;
}

void GameList::ReturnToList() {
    SetShown(content, false);
    SetShown(gamelist, true);
    HideTopBtn();
    // Cleared before the "main" event, because MainScene slides its controls back in on a page
    // change only while the game id is 0.
    GM::GetInstance().SetGameId(0);
    GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
}

void GameList::PlayGameIn() {
    if (!content) return;
    // Starts at 0.3 of full size, overshoots to 1.1 in 0.3 s and settles at 1.0 in another 0.1 s.
    content->transform()->localScale = {0.3f, 0.3f, 0.3f};
    engine::Sequence pop;
    pop.Append(engine::Tweens::Scale(content.get(), 1.1f, 0.3f))
        .Append(engine::Tweens::Scale(content.get(), 1.0f, 0.1f))
        .SetTarget(content.get());
    pop.Play();
}

void GameList::OnClickStartGame(int id) {
    AudioManager::Effect("sound_eff_button");
    SetShown(gamelist, false);
    SetShown(content, true);
    LoadGame(id, 0, true);
    // A game that could not be shown has put the list back.
    if (content && content->activeSelf()) GM::GetInstance().SetGameId(id);
}

void GameList::HideTopBtn() {
    SetShown(m_video, false);
    SetShown(m_videoTimer, false);
    SetShown(m_btn_return, false);
}

void GameList::ShowTopBtn() {
    SetShown(m_video, true);
    SetShown(m_btn_return, true);
    SetShown(m_videoTimer, true);
}

// With no game running this goes home directly. Otherwise the running game's handler gets this
// list as its GameHost and decides what happens; without a handler the request is dropped.
void GameList::OnClickReturn() {
    switch (GM::GetInstance().GameId()) {
        case 0:
            HideTopBtn();
            GlobalEventHandle::EmitDoGoHome();
            GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
            break;
        case 1:
            if (Game1DataLoader* model = Game1DataLoader::GetInstance(); model && model->OnClickReturnHandle)
                model->OnClickReturnHandle(this);
            break;
        case 2:
            Game2Launch::OnClickReturn(this);
            break;
        case 3:
            if (G3BoardGenerator* model = G3BoardGenerator::GetInstance(); model && model->OnClickReturnHandle)
                model->OnClickReturnHandle(this);
            break;
    }
}

// Id 2 does nothing here: game 2 starts from the swipe view's click, through MainScene.
void GameList::OnClickGameCard(int id) {
    if (id == 1) {
        bool tutorialSkipped = engine::PlayerPrefs::GetInt(Constant::LOCALDATA_GUIDEKEY_01, 0) != 0;
        GlobalEventHandle::EmitClickPageButtonHandle(tutorialSkipped ? "Game01" : "G00103", 0);
    } else if (id == 3) {
        GlobalEventHandle::EmitClickPageButtonHandle("G003", 0);
    }
}

engine::GameObject* GameList::GameScreen(int id) const {
    auto it = m_gameDict.find(id);
    return it == m_gameDict.end() ? nullptr : it->second.get();
}

FreeGemVideoButton* GameList::VideoButton() const {
    return m_video ? m_video->GetComponent<FreeGemVideoButton>() : nullptr;
}
