/*
 * Keeps a single no-network overlay alive across scene loads and shows it only in frames where the
 * device reports no connection.
 */
#include "foundation/WhatCopyUseThis.h"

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
        // A later copy removes its whole object, so one overlay remains however often its scene is
        // loaded.
        engine::Destroy(gameObject());
    }
}

void WhatCopyUseThis::Update() {
    bool offline = engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
    // Hidden again once the network is back, so a short drop does not block the app until restart.
    if (Canvas) Canvas->SetActive(offline);
    // The menu button needs both conditions: no network, and the scene with build index 1 being
    // active.
    if (menubutton) menubutton->SetActive(offline && engine::SceneManager::GetActiveScene().buildIndex() == 1);
}

void WhatCopyUseThis::gotomenu() { engine::SceneManager::LoadScene("LogInScene"); }
