/*
 * Fills in the pause dialog and answers its three buttons. Each click passes the handler supplied
 * by the game to CloseAndRun, which takes the dialog off the stack and then runs the handler,
 * either directly or by way of an ad. Handlers have to be set before the click; an empty one just
 * closes the dialog.
 */
#include "foundation/dialogs/Pause.h"

#include "engine/data/fields.h"
#include "engine/text/format.h"
#include "foundation/ads/AdsManager.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/profile/GM.h"
#include "foundation/language/LanguageComponent.h"

REGISTER_COMPONENT(Pause);
REGISTER_METHOD(Pause, OnClickHome);
REGISTER_METHOD(Pause, OnClickRefresh);
REGISTER_METHOD(Pause, OnClickContinue);

void Pause::Bind(engine::Fields& f) {
    f.Field("m_lb_title", m_lb_title);
    f.Field("m_lb_score", m_lb_score);
    f.Field("m_lb_score_value", m_lb_score_value);
    f.Field("m_btn_home", m_btn_home);
    f.Field("m_btn_refresh", m_btn_refresh);
    f.Field("m_btn_continue", m_btn_continue);
}

void Pause::SetScore(int score) {
    if (!m_lb_score_value) return;
    // Grouping starts at four digits: 999 uses the plain pattern, 1000 the grouped one.
    m_lb_score_value->text = engine::Format(score < 1000 ? "{0}" : "{0:0,00}", score);
}

void Pause::SetTitle(const std::string& id) {
    if (!m_lb_score) return;
    if (auto* label = m_lb_score->GetComponent<LanguageComponent>()) label->SetText(id);
}

void Pause::CloseAndRun(std::function<void()> action, bool withAd, AdType adType) {
    // Close this dialog by identity first: an ad shown next must not be the one closed.
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->CloseDialog(gameObject());
    // Captures a copy of the action and not `this`, since the dialog is already closed and may be
    // gone by the time an ad calls back.
    auto run = [action] {
        if (action) action();
    };
    if (withAd) {
        AdsManager::GetInstance().Play(adType, run, {}, 5);
    } else {
        run();
    }
}

// Home passes false, so its ad type is not used.
void Pause::OnClickHome() { CloseAndRun(OnClickHomeHandle, false, AdType::Finish); }

void Pause::OnClickRefresh() {
    CloseAndRun(OnClickRefreshHandle, GM::GetInstance().IsRandomStatus(50), AdType::Refresh);
}

void Pause::OnClickContinue() {
    CloseAndRun(OnClickContinueHandle, GM::GetInstance().IsRandomStatus(50), AdType::Continue);
}
