/*
 * Runs a social login as a chain of answers: Init must have reached the service, then
 * LogInWithReadPermissions requests a consent, ShowConsent puts it to the player, and an accepted
 * one is confirmed for a token. Once a login is out, each of its outcomes goes through Finish,
 * which frees the layer for the next one. API calls then use the stored token.
 */
#include "accounts/signin/DesktopSocialSignIn.h"

#include "accounts/signin/SocialConsent.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/data/templates.h"
#include "services/common/secrets.h"

void DesktopSocialSignIn::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideApp) {
    onHideApp_ = std::move(onHideApp);
    // Completion is reported in both cases, so a caller has to ask IsInitialized to learn whether
    // the service answered.
    client_->GetApp(
        Self(),
        [this, onInitComplete](const social::AppInfo&) {
            initialized_ = true;
            if (onInitComplete) onInitComplete();
        },
        [onInitComplete](const social::Error&) {
            engine::Debug::Log("social sign-in: the service is not reachable");
            if (onInitComplete) onInitComplete();
        });
}

void DesktopSocialSignIn::LogInWithReadPermissions(const std::vector<std::string>& permissions, Owner owner,
                                                   LoginCallback callback) {
    auto refuse = [owner, callback](std::string error) {
        // The refusal is posted instead of called from here, and the owner is checked when it
        // runs, as it may be gone by then. A login already out keeps its own owner and callback.
        engine::MainThread::Post([owner, callback, error] {
            if (owner.alive() && callback) callback({false, error});
        });
    };
    if (loggingIn_) return refuse("a sign-in is already out");
    if (!initialized_) return refuse("the sign-in service is not reachable");
    loggingIn_ = true;
    loginOwner_ = std::move(owner);
    loginCallback_ = std::move(callback);
    // The same value goes along with the request and the later confirmation, which ties the two
    // together.
    std::string state = services::RandomHex(16);
    client_->RequestConsent(
        permissions, state, Self(), [this, state](const social::Consent& consent) { ShowConsent(consent, state); },
        [this](const social::Error& e) { Finish({false, e.message.empty() ? "the consent could not be asked" : e.message}); });
}

void DesktopSocialSignIn::ShowConsent(const social::Consent& consent, const std::string& state) {
    engine::TemplateResult made = engine::Templates::TryInstantiate(kConsentTemplate, nullptr);
    SocialConsent* dialog = made.object ? made.object->GetComponent<SocialConsent>() : nullptr;
    if (!dialog) {
        engine::Debug::LogError("social sign-in: the consent dialog cannot be shown: " + made.error);
        // The template can be made and still lack the dialog component; its object must not stay
        // behind on the screen.
        if (made.object) engine::Destroy(made.object);
        return Finish({false, "the consent dialog cannot be shown"});
    }
    dialog_ = dialog;
    if (onHideApp_) onHideApp_(false);
    // The dialog holds these callbacks, and a weak pointer keeps them from prolonging the layer's
    // life or using it after its end.
    std::weak_ptr<DesktopSocialSignIn> self = weak_from_this();
    dialog->Show(
        consent,
        [self, consent, state] {
            auto layer = self.lock();
            if (!layer) return;
            layer->client_->Confirm(
                consent, state, layer->Self(),
                [layer = layer.get()](const social::AccessToken& t) {
                    layer->token_ = SocialAccessToken{t.TokenString, t.UserId, t.Permissions};
                    layer->Finish({});
                },
                [layer = layer.get()](const social::Error&) { layer->Finish({false, "the consent was not accepted"}); });
        },
        [self] {
            if (auto layer = self.lock()) layer->Finish({true, ""});
        });
}

void DesktopSocialSignIn::Finish(SocialLoginResult result) {
    if (!loggingIn_) return;
    loggingIn_ = false;
    // A login that fails before its dialog is up has hidden nothing, so the game is not told to
    // show again.
    if (dialog_) {
        engine::GameObject* shown = dialog_->gameObject();
        dialog_ = nullptr;
        engine::Destroy(shown);
        if (onHideApp_) onHideApp_(true);
    }
    // Owner and callback are moved out and the flag is already down before the call, so the
    // callback may start a new login at once without being refused or having its data overwritten.
    Owner owner = std::move(loginOwner_);
    LoginCallback callback = std::move(loginCallback_);
    loginCallback_ = nullptr;
    if (owner.alive() && callback) callback(result);
}

void DesktopSocialSignIn::API(const std::string& query, Owner owner, std::function<void(const SocialGraphResult&)> callback) {
    if (!token_) {
        // No request is sent without a token, so the owner check is made here, when the posted
        // answer runs.
        engine::MainThread::Post([owner, callback] {
            if (owner.alive() && callback) callback({"not signed in", "", ""});
        });
        return;
    }
    client_->Graph(
        query, token_->TokenString, owner,
        [callback](const social::Answer& a) {
            if (callback) callback({"", a.body, a.contentType});
        },
        [callback](const social::Error& e) {
            if (callback) callback({e.message.empty() ? "the graph call failed" : e.message, "", ""});
        });
}
