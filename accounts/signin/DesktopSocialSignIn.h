// The social sign-in layer of the desktop build: it talks to the social sign-in service
// (services/social/client.h) and asks for the player's consent in a dialog of its own over the game
// ("Prefabs/social_consent"), which covers the game while it is shown. One login at a time; the
// token lives in memory only.
#pragma once

#include <memory>

#include "accounts/signin/SocialSignIn.h"
#include "services/social/client.h"

class SocialConsent;

class DesktopSocialSignIn : public SocialSignIn, public std::enable_shared_from_this<DesktopSocialSignIn> {
public:
    explicit DesktopSocialSignIn(std::shared_ptr<social::Client> client) : client_(std::move(client)) {}

    void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideApp) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override {}
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, Owner owner,
                                  std::function<void(const SocialLoginResult&)> callback) override;
    bool IsLoggedIn() const override { return token_.has_value(); }
    const std::optional<SocialAccessToken>& CurrentAccessToken() const override { return token_; }
    void API(const std::string& query, Owner owner, std::function<void(const SocialGraphResult&)> callback) override;
    void LogOut() override { token_.reset(); }

    static constexpr const char* kConsentTemplate = "Prefabs/social_consent";

private:
    using LoginCallback = std::function<void(const SocialLoginResult&)>;
    engine::net::CallOwner Self() const { return engine::net::CallOwner(std::weak_ptr<const void>(weak_from_this())); }
    void ShowConsent(const social::Consent& consent, const std::string& state);
    // Ends the login that is out: closes the dialog, shows the game again, answers the caller.
    void Finish(SocialLoginResult result);

    std::shared_ptr<social::Client> client_;
    bool initialized_ = false;
    std::function<void(bool)> onHideApp_;
    std::optional<SocialAccessToken> token_;
    // The login that is out, if any.
    bool loggingIn_ = false;
    Owner loginOwner_;
    LoginCallback loginCallback_;
    engine::Ref<SocialConsent> dialog_;
};
