// Profile room: the profile panel (getprofile), the token texts with the service-day poll
// (vadazazocontroller), the withdraw form (emailsender) and the bar that opens the panels (ProfileBar).
//
// The profile panel of the main scene: the player's name and picture, the token balance and the VIP
// level, logout. When it begins it sets the VIP level to 0 (only a wallet sign-in in the running app
// brings a higher one). It reaches its partners by looking them up; a missing one ends the step that
// needs it.
#pragma once

#include <functional>
#include <string>

#include "accounts/AccountScreens.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class getprofile : public engine::Component, public ProfilePanelScreen {
public:
    COMPONENT_TYPE(getprofile)
    void Bind(engine::Fields& f) override;
    void Start() override;

    engine::Ref<engine::Text> username;
    engine::Ref<engine::Text> usernameprofile;
    engine::Ref<engine::Image> profilePhoto;
    engine::Ref<engine::Image> FBProfile;
    engine::Ref<engine::Text> VADAZAZO;
    engine::Ref<engine::Text> YUXTK;
    engine::Ref<engine::Text> VIP;
    engine::Ref<engine::Text> YUXINCRYPTO;
    engine::Ref<engine::GameObject> connect;

    void hasToUpdated() override;
    void LoadNewScene();
    void AllLogOut();
    // Logout by the stored sign-in kind, then `action`; with no kind stored nothing happens at all.
    void LogOut(std::function<void()> action);
    void OpenURL(const std::string& url);

private:
    void ShowNames();
};
