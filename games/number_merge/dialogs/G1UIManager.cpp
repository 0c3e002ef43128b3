/*
 * Shows the result of a game 1 run and offers ways on from it. Load fills in the scores, and Start
 * fixes the gem price and clears the saved run. The two continues save the game id again and
 * refill the model through ContinueGame1, while a new run and the way home first pass through
 * EndRun. Each of these four checks the done flag and closes the dialog, so only one of them takes
 * effect.
 */
#include "games/number_merge/dialogs/G1UIManager.h"

#include <climits>
#include <cmath>

#include "engine/data/fields.h"
#include "engine/device/application.h"
#include "engine/text/format.h"
#include "foundation/ads/AdsManager.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/dialogs/ToastManager.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/links/OutsideLinks.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "games/number_merge/game1/Game1DataLoader.h"

REGISTER_COMPONENT(G1UIManager);
REGISTER_METHOD(G1UIManager, OnClickDiamond);
REGISTER_METHOD(G1UIManager, OnClickAds);
REGISTER_METHOD(G1UIManager, OnClickAgain);
REGISTER_METHOD(G1UIManager, OnClickHome);
REGISTER_METHOD(G1UIManager, OnClickShare);

void G1UIManager::Bind(engine::Fields& f) {
    f.Field("m_txt_score_value", m_txt_score_value);
    f.Field("m_txt_record_value", m_txt_record_value);
    f.Field("m_txt_needGEM", m_txt_needGEM);
}

// G2UIManager uses this too, so a change shows in both result dialogs.
std::string G1UIManager::ScoreText(int score) { return engine::Format(score < 1000 ? "{0}" : "{0:0,00}", score); }

// Worked out in double because the doubling outgrows int: with a base of 100, a count of 3 gives
// 800, 24 gives 1,677,721,600, and 25 would pass INT_MAX and is held there.
int G1UIManager::ContinuePrice(int consumeCount) {
    const double price = std::pow(2.0, consumeCount) * Constant::CONSATNT_CONSUME_BASE;
    return price >= INT_MAX ? INT_MAX : static_cast<int>(price);
}

void G1UIManager::Load(int score, int maxScore) {
    if (m_txt_score_value) m_txt_score_value->text = ScoreText(score);
    if (m_txt_record_value) m_txt_record_value->text = ScoreText(maxScore);
}

void G1UIManager::Start() {
    GM& gm = GM::GetInstance();
    // Read once, so the price on the label is the one OnClickDiamond charges.
    m_needGEM = ContinuePrice(gm.ConsumeCount());
    if (m_txt_needGEM) m_txt_needGEM->text = std::to_string(static_cast<int>(m_needGEM));
    gm.SetSavedGameID(0);
    gm.SaveScore(gameID, 0);
    if (Game1DataLoader* model = Game1DataLoader::GetInstance()) model->SetFinishCount(0);
    AudioManager::Effect("sound_eff_victory");
}

void G1UIManager::OnClickDiamond() {
    if (Done()) return;
    GM& gm = GM::GetInstance();
    const int price = static_cast<int>(m_needGEM);
    if (!gm.isFullGEM(price)) {
        ToastManager::Show("TXT_NO_50001", true);
        return;
    }
    Game1DataLoader* model = Game1DataLoader::GetInstance();
    // The model is tested first, so a missing one costs no gems.
    if (!model || !gm.ConsumeGEM(price)) return;
    gm.SetSavedGameID(gameID);
    // Counted only after payment, so the next continue in this run costs double: 200 after 100.
    // The video continue leaves the count alone.
    gm.AddConsumeCount();
    DialogSteps::ContinueGame1(*model);
    CloseOnce();
}

void G1UIManager::OnClickAds() {
    if (Done()) return;
    engine::Ref<G1UIManager> self(this);
    AdsManager::GetInstance().Play(
        AdType::ResetLife,
        [self] {
            // The dialog may have gone, or acted, while the video played.
            Game1DataLoader* model = Game1DataLoader::GetInstance();
            if (!self || self->Done() || !model) return;
            GM::GetInstance().SetSavedGameID(self->gameID);
            DialogSteps::ContinueGame1(*model);
            self->CloseOnce();
        },
        {}, Constant::CONSATNT_VEDIO_AWARDS);
}

// Clears the saved run and the model's score. Resetting the count brings the price back to its
// base for the next run.
void G1UIManager::EndRun() {
    GM& gm = GM::GetInstance();
    gm.SaveScore(gameID, 0);
    gm.SetSavedGameID(0);
    gm.ResetConsumeCount();
    if (Game1DataLoader* model = Game1DataLoader::GetInstance()) model->SetScore(0);
}

void G1UIManager::OnClickAgain() {
    if (Done()) return;
    EndRun();
    if (Game1DataLoader* model = Game1DataLoader::GetInstance()) model->StartNewGame();
    CloseOnce();
}

void G1UIManager::OnClickHome() {
    if (Done()) return;
    EndRun();
    CloseOnce();
    GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
}

// Neither closes the dialog nor marks it done, so the other buttons still work afterwards.
void G1UIManager::OnClickShare() { engine::Application::OpenURL(OutsideLinks::StorePage()); }
