/*
 * Shows the result of a game 2 run, with the scores from Load, and offers ways on from it. Start
 * clears the saved run; the video continue and the new run save the game id again, while the way
 * home leaves it at 0. These three close the dialog and work only until it is done.
 */
#include "games/number_merge/dialogs/G2UIManager.h"

#include "engine/data/fields.h"
#include "engine/device/application.h"
#include "foundation/ads/AdsManager.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/links/OutsideLinks.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "games/number_merge/dialogs/G1UIManager.h"
#include "games/number_merge/dialogs/G2ResultHost.h"

REGISTER_COMPONENT(G2UIManager);
REGISTER_METHOD(G2UIManager, OnClickAds);
REGISTER_METHOD(G2UIManager, OnClickAgain);
REGISTER_METHOD(G2UIManager, OnClickHome);
REGISTER_METHOD(G2UIManager, OnClickRate);

void G2UIManager::Bind(engine::Fields& f) {
    f.Field("m_txt_score_value", m_txt_score_value);
    f.Field("m_txt_record_value", m_txt_record_value);
}

void G2UIManager::Load(int score, int maxScore) {
    if (m_txt_score_value) m_txt_score_value->text = G1UIManager::ScoreText(score);
    if (m_txt_record_value) m_txt_record_value->text = G1UIManager::ScoreText(maxScore);
}

void G2UIManager::Start() {
    GM::GetInstance().SetSavedGameID(0);
    GM::GetInstance().SaveScore(gameID, 0);
    if (G2ResultHost* model = G2ResultHost::Current()) model->SetFinishCount(0);
    AudioManager::Effect("sound_eff_victory");
}

void G2UIManager::OnClickAds() {
    if (Done()) return;
    engine::Ref<G2UIManager> self(this);
    AdsManager::GetInstance().Play(
        AdType::UseProp,
        [self] {
            // The video ends some time after the press, so the dialog may be gone or already done
            // by then.
            if (!self || self->Done()) return;
            GM::GetInstance().SetSavedGameID(self->gameID);
            self->CloseOnce();
            // The model is looked up now, not at the press, because it may have changed while the
            // video played. The dialog closes even without one.
            if (G2ResultHost* model = G2ResultHost::Current()) model->VedioRefresh();
        },
        {}, Constant::CONSATNT_VEDIO_AWARDS);
}

void G2UIManager::OnClickAgain() {
    if (Done()) return;
    // Start set the saved id to 0, so it is put back before the new run begins.
    GM::GetInstance().SetSavedGameID(gameID);
    if (G2ResultHost* model = G2ResultHost::Current()) model->StartNewGame();
    CloseOnce();
}

void G2UIManager::OnClickHome() {
    if (Done()) return;
    if (G2ResultHost* model = G2ResultHost::Current()) model->SetScore(0);
    GM& gm = GM::GetInstance();
    gm.SaveScore(gameID, 0);
    gm.SetSavedGameID(0);
    // Paid continues counted so far no longer raise the price that G1UIManager works out from the
    // same count.
    gm.ResetConsumeCount();
    CloseOnce();
    GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
}

// The dialog stays open and usable, as this does not mark it done.
void G2UIManager::OnClickRate() { engine::Application::OpenURL(OutsideLinks::StorePage()); }
