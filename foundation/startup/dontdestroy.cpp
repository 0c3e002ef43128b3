#include "foundation/startup/dontdestroy.h"

#include "engine/core/log.h"

REGISTER_COMPONENT(dontdestroy);

void dontdestroy::Awake() {
    // A scene loaded again brings its own copy; the first one keeps the account state.
    for (dontdestroy* other : engine::FindObjectsOfType<dontdestroy>(true)) {
        if (other != this && other->gameObject()->scene() != gameObject()->scene()) {
            engine::Debug::Log("second persisting object dropped");
            engine::Destroy(gameObject());
            return;
        }
    }
}

void dontdestroy::Start() { engine::DontDestroyOnLoad(gameObject()); }
