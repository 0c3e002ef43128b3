/*
 * Keeps one overlay alive across scene loads and sets its visibility each frame from the network
 * state. The first instance to wake claims the static reference and persists; a later one destroys
 * its own object.
 */
#include "foundation/startup/WhatCopyUseThis.h"

#include "engine/core/scene.h"
#include "engine/data/fields.h"
#include "engine/device/application.h"
#include "engine/scene/scene_manager.h"

REGISTER_COMPONENT(WhatCopyUseThis);
REGISTER_METHOD(WhatCopyUseThis, gotomenu);

void WhatCopyUseThis::Bind(engine::Fields& f) {
    f.Field("Canvas", Canvas);
    f.Field("menubutton", menubutton);
    f.Field("reconnectbutton", reconnectbutton);
}

void WhatCopyUseThis::Awake() {
    if (!whatCopyUseThis_) {
        whatCopyUseThis_ = this;
        engine::DontDestroyOnLoad(gameObject());
    } else if (whatCopyUseThis_.get() != this) {
        engine::Destroy(gameObject());
    }
}

void WhatCopyUseThis::Update() {
    bool offline = engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
    if (offline) {
        if (Canvas) Canvas->SetActive(true);
        // The menu button is offered only in the scene with build index 1; elsewhere an outage
        // shows the canvas without turning the button on.
        if (menubutton && engine::SceneManager::GetActiveScene().buildIndex() == 1) menubutton->SetActive(true);
        return;
    }
    // Hidden again once the network is back, so a short drop does not block the app until restart.
    if (Canvas) Canvas->SetActive(false);
    if (menubutton) menubutton->SetActive(false);
}

// REGISTER_METHOD exposes this by name.
void WhatCopyUseThis::gotomenu() { engine::SceneManager::LoadScene("LogInScene"); }
