// The social sign-in: through the sign-in layer (SocialSignIn) it signs the player in with read
// permissions, then in parallel fetches the first name and the 200 x 200 picture for the profile
// panel and signs in to the backend with the access token, which starts the post-login chain. It
// sits on the persisting object, so the name, the picture and the player id reach the main scene.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "accounts/signin/SocialSignIn.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"

class FacebookManager : public engine::Component {
public:
    COMPONENT_TYPE(FacebookManager)
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    std::string FacebookName;
    std::string sprite;  // the picture's sprite path (engine/render/runtime_sprites.h); empty until it arrives
    std::string PlayFabId;  // of the last social sign-in; empty after a guest sign-in

    void FBLogin();
    void AuthCallback(const SocialLoginResult& result);
    void initSession();
    void callApiToGetName();
    void APICallbackName(const SocialGraphResult& response);
    void getMyProfilePicture(const std::string& userID);
    void getOpponentProfilePicture(const std::string& userID);
    void LoginWithFacebook_();
    void setInitNewAccountData(std::function<void()> then);
    void InitCallback();
    void OnHideApp(bool isGameShown);

    // The sign-in layer has finished starting (whether or not it could).
    bool InitFinished() const { return m_initFinished; }

    static constexpr const char* kReadPermissions[] = {"public_profile", "email", "user_friends"};
    // A downloaded picture is used only when it is an image of at most this size.
    static constexpr size_t kMaxPictureBytes = 1024 * 1024;

private:
    engine::Routine DownloadPicture(std::string url);
    void SetPicture(std::string_view bytes);

    bool m_initFinished = false;
    std::optional<float> m_timeScaleBeforeHide;  // while the layer's screens cover the game
};
