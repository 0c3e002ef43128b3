// What the account services ask of the screens that show them. The services find each by type in the
// running scenes and skip it when none is there (the login scene has no token texts).
#pragma once

#include <functional>

// The login scene: its loading dialog, and what it shows when the post-login chain stops.
class PostLoginScreen {
public:
    virtual ~PostLoginScreen() = default;
    virtual void LoadAnim() = 0;
    virtual void HideLoading() = 0;
    // Says that signing in failed and offers `retry`, which runs the post-login chain again.
    virtual void ShowSignInFailed(std::function<void()> retry) = 0;
};

// The main scene's profile panel: redraws the balance and level texts.
class ProfilePanelScreen {
public:
    virtual ~ProfilePanelScreen() = default;
    virtual void hasToUpdated() = 0;
};

// The main scene's token texts: redraws the token and wallet texts.
class TokenTextsScreen {
public:
    virtual ~TokenTextsScreen() = default;
    virtual void UpdateMainSceneText() = 0;
};
