/*
 * Builds one string for what is on screen by asking the live scene objects: scene name, home page
 * or game, top dialog, then overlays. The parts are added in a fixed order, so the same state
 * gives the same name. Only the home scene's object is kept between calls; the others are looked
 * up each time.
 */
#include "tools/monkey/Screens.h"

#include <initializer_list>

#include "accounts/signin/MainMenu1.h"
#include "accounts/signin/SocialConsent.h"
#include "accounts/wallet/gocryptoscene.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/startup/WhatCopyUseThis.h"
#include "home/GameList.h"
#include "home/MainScene.h"

namespace monkey {
namespace {

// Null panels and those hidden by themselves or by a parent add nothing.
void AddShown(std::string& name, std::initializer_list<engine::Ref<engine::GameObject>> panels) {
    for (const engine::Ref<engine::GameObject>& panel : panels)
        if (panel && panel->activeInHierarchy()) name += " + " + panel->name;
}

}  // namespace

bool ScreenWatch::AtHome() {
    // Searched for only while the reference is empty, as in Name.
    if (!home_) home_ = engine::FindObjectOfType<MainScene>();
    return home_ && home_->isActiveAndEnabled();
}

std::string ScreenWatch::Name() {
    std::string name = engine::Runtime::Get().ActiveScene().name();
    if (!home_) home_ = engine::FindObjectOfType<MainScene>();
    if (home_) {
        std::string page = home_->CurBtnType();
        // A running game replaces "main" in the name; on another page the games are not looked at.
        // If several were active, the highest id would win.
        if (GameList* list = home_->gameContral.get(); list && page == "main")
            for (int id = 1; id <= 3; ++id)
                if (engine::GameObject* game = list->GameScreen(id); game && game->activeInHierarchy())
                    page = "game" + std::to_string(id);
        name += "/" + page;
    }
    // Only the top of the stack is named, so dialogs beneath it do not change the name.
    if (DialogManager* dialogs = DialogManager::Instance())
        if (engine::GameObject* top = dialogs->Top()) name += " + " + top->name;
    // The login scene's notices, the wallet screen's panels and the sign-in layer's consent lie over
    // the screen outside the stack.
    if (MainMenu1* login = engine::FindObjectOfType<MainMenu1>()) AddShown(name, {login->dialog, login->failed});
    if (gocryptoscene* wallet = engine::FindObjectOfType<gocryptoscene>())
        AddShown(name, {wallet->qrCode, wallet->action, wallet->wallet});
    if (SocialConsent* consent = engine::FindObjectOfType<SocialConsent>(); consent && consent->isActiveAndEnabled())
        name += " + " + consent->gameObject()->name;
    // A fixed word, not the object's name as for the other overlays.
    if (WhatCopyUseThis* overlay = WhatCopyUseThis::whatCopyUseThis(); overlay && overlay->Canvas && overlay->Canvas->activeInHierarchy())
        name += " + offline";
    return name;
}

}  // namespace monkey
