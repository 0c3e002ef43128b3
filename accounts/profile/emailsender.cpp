/*
 * Turns the typed amount into a withdrawal request and the answer into what the form shows.
 * SendMail checks the amount on the device, marks a request as out and sends it with the id from
 * RequestIdFor. Success swaps the form for the confirmation; a settled refusal shows its reason;
 * both forget the id and refresh the wallet. Any other failure keeps the id for the next try.
 */
#include "accounts/profile/emailsender.h"

#include <nlohmann/json.hpp>

#include "accounts/AccountScreens.h"
#include "accounts/AppManager.h"
#include "accounts/VIP.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/store.h"
#include "foundation/language/Language.h"
#include "services/backend/client.h"
#include "services/common/secrets.h"
#include "services/mail/withdraw.h"

REGISTER_COMPONENT(emailsender);
REGISTER_METHOD(emailsender, SendMail);

namespace {

using nlohmann::json;

constexpr const char* kNotANumber = "TXT_NO_90021";
constexpr const char* kNotEnough = "TXT_NO_90022";
constexpr const char* kBelowMinimum = "TXT_NO_90023";
constexpr const char* kNotSent = "TXT_NO_90024";
constexpr const char* kNoConnection = "TXT_NO_90025";
constexpr const char* kSending = "TXT_NO_90026";

// What the form says for a refusal the server gave for good.
const char* RefusalText(const std::string& error) {
    if (error == mail::refusal::InvalidAmount) return kNotANumber;
    if (error == mail::refusal::NotEnough) return kNotEnough;
    if (error == mail::refusal::BelowMinimum) return kBelowMinimum;
    return kNotSent;
}

// The panel's own update passes on to the token texts (getprofile::hasToUpdated), so the texts are
// called directly only when no panel is found.
void RedrawBalances() {
    if (auto* panel = engine::FindObjectOfType<ProfilePanelScreen>()) panel->hasToUpdated();
    else if (auto* texts = engine::FindObjectOfType<TokenTextsScreen>()) texts->UpdateMainSceneText();
}

void RefreshWallet() {
    if (VIP* wallet = engine::FindObjectOfType<VIP>()) wallet->GetUserData(&RedrawBalances);
}

}  // namespace

void emailsender::Bind(engine::Fields& f) {
    f.Field("Amount", Amount);
    f.Field("panel", panel);
    f.Field("panel1", panel1);
    f.Field("message", message);
}

void emailsender::OnEnable() {
    // While a request is out, enabling the form again must not wipe the sending text; the answer
    // decides what shows next.
    if (m_sending) return;
    if (panel) panel->SetActive(true);
    if (panel1) panel1->SetActive(false);
    if (message) message->text.clear();
}

void emailsender::Say(const char* key) {
    if (message) message->text = Language::GetText(key);
}

std::string emailsender::RequestIdFor(const std::string& typed) {
    json kept = json::parse(engine::PlayerPrefs::GetString(kPendingRequest), nullptr, false);
    // The id is reused only for exactly the same text: after "50", another "50" gets the old id,
    // while "60" gets a new one that replaces it. Unreadable JSON does not throw here; it parses
    // to a non-object and counts as nothing kept.
    if (kept.is_object() && kept.value("amount", json()) == typed && kept.value("id", json()).is_string() &&
        mail::IsRequestId(kept["id"].get<std::string>()))
        return kept["id"];
    std::string id = services::RandomHex(16);
    engine::PlayerPrefs::SetString(kPendingRequest, json{{"id", id}, {"amount", typed}}.dump());
    // Asked for before the request leaves, so that the id can outlive an app closed while the
    // answer is pending.
    engine::PlayerPrefs::RequestDurableSave();
    return id;
}

void emailsender::ForgetRequest() {
    engine::PlayerPrefs::DeleteKey(kPendingRequest);
    engine::PlayerPrefs::RequestDurableSave();
}

void emailsender::SendMail() {
    if (m_sending) return;
    std::string typed = Amount ? Amount->text() : std::string();
    std::optional<int64_t> amount = mail::ParseWithdrawAmount(typed);
    if (!amount || *amount < 0) return Say(kNotANumber);
    VIP* wallet = engine::FindObjectOfType<VIP>();
    std::shared_ptr<backend::Client> client = backend::Client::Current();
    if (!wallet || !client) return Say(kNoConnection);
    // The balance is the one the wallet last read, so the server can still answer NotEnough.
    if (static_cast<double>(*amount) > wallet->VADAZAZO) return Say(kNotEnough);
    AppManager* walletLink = engine::FindObjectOfType<AppManager>();
    std::string contractId = walletLink ? walletLink->contractID.value_or("") : "";

    m_sending = true;
    Say(kSending);
    client->RequestWithdrawal(
        typed, contractId, RequestIdFor(typed), this,
        [this](const std::string&) {
            m_sending = false;
            ForgetRequest();
            engine::Debug::Log("Succesful");
            if (message) message->text.clear();
            if (panel) panel->SetActive(false);
            if (panel1) panel1->SetActive(true);
            RefreshWallet();
        },
        [this](const backend::Error& e) {
            m_sending = false;
            // A status such as 400, or MailFailed under whatever status, counts as settled. With a
            // 500 or no answer it stays open whether the amount was taken, so the id must survive.
            bool settled = (e.httpStatus >= 400 && e.httpStatus < 500) || e.error == mail::refusal::MailFailed;
            engine::Debug::Log("withdraw request not sent: " + e.error);
            if (!settled) return Say(kNoConnection);
            ForgetRequest();
            Say(RefusalText(e.error));
            RefreshWallet();
        });
}
