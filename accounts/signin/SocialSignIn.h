// Signin room: the guest sign-in (GetVipLevel), the social sign-in (FacebookManager) over the sign-in
// layer below, the Apple adapter, the re-login at start (calllogin), the login scene's panel reveal
// (PanelLoginShow) and scene buttons with the loading dialog (MainMenu1).
//
// The social sign-in layer: what the social sign-in asks of the platform's sign-in kit. The app
// installs one (DesktopSocialSignIn on this build). Every answer arrives on the main thread on a
// later frame, and not at all when its owner is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/http_client.h"

struct SocialAccessToken {
    std::string TokenString;  // never logged
    std::string UserId;
    std::vector<std::string> Permissions;
};

struct SocialLoginResult {
    bool Cancelled = false;
    std::string Error;  // empty unless the login failed
};

struct SocialGraphResult {
    std::string Error;      // empty for a 200 answer
    std::string RawResult;  // the answer's body
    std::string ContentType;
};

class SocialSignIn {
public:
    using Owner = engine::net::CallOwner;
    virtual ~SocialSignIn() = default;

    static SocialSignIn* Current();
    static void SetCurrent(std::shared_ptr<SocialSignIn> layer);

    // `onInitComplete` runs once the layer has started, whether it could or not (IsInitialized says);
    // `onHideApp` runs with false while the layer's own screens cover the game, true when it shows again.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideApp) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, Owner owner,
                                          std::function<void(const SocialLoginResult&)> callback) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual const std::optional<SocialAccessToken>& CurrentAccessToken() const = 0;
    // GET of a graph path with its query ("me?fields=first_name"), with the current token.
    virtual void API(const std::string& query, Owner owner, std::function<void(const SocialGraphResult&)> callback) = 0;
    virtual void LogOut() = 0;
};
