// The login scene's buttons and dialogs: the loading dialog the post-login chain shows, the notice
// that signing in failed with its retry, the scene loads the buttons name, and quitting.
#pragma once

#include <functional>

#include "accounts/AccountScreens.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"

class MainMenu1 : public engine::Component, public PostLoginScreen {
public:
    COMPONENT_TYPE(MainMenu1)
    void Bind(engine::Fields& f) override;

    engine::Ref<engine::GameObject> dialog;  // the loading dialog
    engine::Ref<engine::GameObject> failed;  // "signing in failed", with retry and close buttons

    void LoadAnim() override;
    void HideLoading() override;
    void ShowSignInFailed(std::function<void()> retry) override;

    // The sign-in buttons reach the sign-in components of the persisting object, whichever scene brought it.
    void SignInAsGuest();
    void SignInWithSocial();
    void PlayGame();
    void BackToMainMenu();
    void GuestLogIn();
    void QuitGame();
    // The failure notice's buttons.
    void OnClickRetry();
    void OnClickCloseFailed();

private:
    std::function<void()> m_retry;
};
