/*
 * Runs the choice offered when a game is over: a bar counts down while the dialog waits for a
 * press. The bar's end and two of the buttons lead to ShowFinish, which opens the result dialog;
 * the coin button pays gems and lets the board model go on. Both ways pass through Leave, so the
 * first one stops the tweens and sets the done flag that turns the others away. Load has to set
 * the game id before that, since the id decides which model and result dialog are used.
 */
#include "games/number_merge/dialogs/Finish.h"

#include "engine/data/fields.h"
#include "engine/tween/tweens.h"
#include "foundation/ads/AdsUtil.h"
#include "foundation/dialogs/ToastManager.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/G2Block.h"
#include "games/number_merge/dialogs/G1UIManager.h"
#include "games/number_merge/dialogs/G2ResultHost.h"
#include "games/number_merge/dialogs/G2UIManager.h"
#include "games/number_merge/game1/Game1DataLoader.h"

REGISTER_COMPONENT(Finish);
REGISTER_METHOD(Finish, OnClickCoin);
REGISTER_METHOD(Finish, OnClickAds);
REGISTER_METHOD(Finish, OnClickAgain);

namespace {
constexpr float kPulseSeconds = 1;
}  // namespace

void Finish::Bind(engine::Fields& f) {
    f.Field("m_g00101", m_g00101);
    f.Field("m_g00201", m_g00201);
    f.Field("m_progress", m_progress);
    f.Field("m_btn_continue", m_btn_continue);
    f.Field("m_btn_coins", m_btn_coins);
    f.Field("m_btn_no", m_btn_no);
}

void Finish::Load(int gameId, int number) {
    // The saved id and score go to 0 as soon as the dialog loads; OnClickCoin saves the id again
    // when the run goes on.
    GM::GetInstance().SetSavedGameID(0);
    GM::GetInstance().SaveScore(gameId, 0);
    m_gameID = gameId;
    m_number = number;
    if (m_g00101) {
        m_g00101->gameObject()->SetActive(gameId == 1);
        m_g00101->RemoveClick();
        if (gameId == 1) m_g00101->setNum(number);
    }
    if (m_g00201) {
        m_g00201->gameObject()->SetActive(gameId == 2);
        if (gameId == 2) m_g00201->setNum(number);
    }
}

void Finish::Start() {
    // One ready video of either kind is enough for type 1. Only type 2 switches the coin button on
    // here.
    m_type = AdsUtil::isRewardAdsLoaded() || AdsUtil::isRewardISAdsLoaded() ? 1 : 2;
    if (m_progress) {
        m_progress->SetFillAmount(1);
        engine::Ref<Finish> self(this);
        // Linear, so the fill shows the share of time left: half after 5 s.
        engine::Tweens::FillAmount(m_progress.get(), 0, kBarSeconds)
            .SetEase(engine::Ease::Linear)
            .OnComplete([self] {
                if (self) self->ShowFinish();
            })
            .Play();
    }
    if (m_type == 2 && m_btn_coins) {
        engine::GameObject* coin = m_btn_coins.get();
        coin->SetActive(true);
        engine::Sequence pulse;
        // The pulse repeats without end, so it runs until StopTweens kills it through its target.
        pulse.Append(engine::Tweens::Scale(coin, 1.1f, kPulseSeconds))
            .Append(engine::Tweens::Scale(coin, 1.0f, kPulseSeconds))
            .SetLoops(-1)
            .SetTarget(coin);
        pulse.Play();
    }
}

void Finish::OnDestroy() { StopTweens(); }

void Finish::StopTweens() {
    if (m_progress) engine::Tweens::Kill(m_progress.get());
    if (m_btn_coins) engine::Tweens::Kill(m_btn_coins.get());
}

void Finish::Leave() {
    StopTweens();
    CloseOnce();
}

// Leaves first, so this dialog is off the stack before the result is shown and a second call
// returns at the top.
void Finish::ShowFinish() {
    if (Done()) return;
    Leave();
    if (m_gameID == 1) {
        Game1DataLoader* model = Game1DataLoader::GetInstance();
        auto* result = model ? DialogSteps::Make<G1UIManager>("Prefabs/G00102") : nullptr;
        if (!result) return;
        result->Load(model->Score(), model->MaxScore());
        // Make returns a dialog only when there is a DialogManager, so Instance needs no check
        // here.
        DialogManager::Instance()->show(result->gameObject(), true);
    } else if (m_gameID == 2) {
        G2ResultHost* model = G2ResultHost::Current();
        auto* result = model ? DialogSteps::Make<G2UIManager>("Prefabs/G00203") : nullptr;
        if (!result) return;
        result->Load(model->Score(), model->MaxScore());
        DialogManager::Instance()->show(result->gameObject(), true);
    }
}

void Finish::OnClickAds() { ShowFinish(); }

void Finish::OnClickAgain() { ShowFinish(); }

void Finish::OnClickCoin() {
    if (Done()) return;
    GM& gm = GM::GetInstance();
    if (!gm.isFullGEM(Constant::CONSATNT_RELIFE)) {
        ToastManager::Show("TXT_NO_50001", true);
        return;
    }
    Game1DataLoader* model1 = m_gameID == 1 ? Game1DataLoader::GetInstance() : nullptr;
    G2ResultHost* model2 = m_gameID == 2 ? G2ResultHost::Current() : nullptr;
    // The model is looked up before paying, so no gems are spent when there is no run to continue.
    if (!model1 && !model2) return;
    // A refused payment changes nothing, and the dialog stays open with its bar running.
    if (!gm.ConsumeGEM(Constant::CONSATNT_RELIFE)) return;
    gm.SetSavedGameID(m_gameID);
    if (model1) {
        DialogSteps::ContinueGame1(*model1);
        Leave();
        return;
    }
    Leave();
    // model2 is set here: at least one model was found, and the game 1 case has already returned.
    model2->VedioRefresh();
}
