/*
 * Shows the consent texts and passes the player's answer to one of two callbacks. Both buttons and
 * OnDestroy go through Answer, which empties both callbacks, so one Show gives at most one answer.
 */
#include "accounts/signin/SocialConsent.h"

#include "engine/data/fields.h"
#include "engine/text/format.h"
#include "foundation/language/Language.h"

REGISTER_COMPONENT(SocialConsent);
REGISTER_METHOD(SocialConsent, OnClickContinue);
REGISTER_METHOD(SocialConsent, OnClickCancel);

namespace {
constexpr const char* kRequestText = "TXT_NO_90011";   // "{0} would like your public profile, ..."
constexpr const char* kContinueText = "TXT_NO_90012";  // "Continue as {0}"
}  // namespace

void SocialConsent::Bind(engine::Fields& f) {
    f.Field("m_appName", m_appName);
    f.Field("m_request", m_request);
    f.Field("m_continue", m_continue);
}

void SocialConsent::Show(const social::Consent& consent, std::function<void()> onContinue, std::function<void()> onCancel) {
    onContinue_ = std::move(onContinue);
    onCancel_ = std::move(onCancel);
    if (m_appName) m_appName->text = consent.appName;
    if (m_request) m_request->text = engine::Format(Language::GetText(kRequestText), consent.appName);
    if (m_continue) m_continue->text = engine::Format(Language::GetText(kContinueText), consent.firstName);
}

void SocialConsent::OnClickContinue() { Answer(true); }
void SocialConsent::OnClickCancel() { Answer(false); }

void SocialConsent::OnDestroy() {
    // onCancel_ is already empty once a button was clicked, so closing the dialog after "continue"
    // does not also cancel.
    if (onCancel_) Answer(false);
}

void SocialConsent::Answer(bool agreed) {
    // Moved to a local and both members cleared before the call, so an answer that destroys this
    // dialog or calls Show again meets a settled state.
    std::function<void()> answer = agreed ? std::move(onContinue_) : std::move(onCancel_);
    onContinue_ = nullptr;
    onCancel_ = nullptr;
    if (answer) answer();
}
