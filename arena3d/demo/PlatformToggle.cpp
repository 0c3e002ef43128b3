/*
 * Start applies one bound flag to the object's active state; after changing the flag, call
 * MakeActive again to apply it.
 */
#include "arena3d/demo/PlatformToggle.h"

#include "engine/data/fields.h"

REGISTER_COMPONENT(PlatformToggle);

void PlatformToggle::Bind(engine::Fields& f) {
    f.Field("activeOnDesktop", activeOnDesktop);
    f.Field("activeOnAndroid", activeOnAndroid);
    f.Field("activeOniOS", activeOniOS);
}

void PlatformToggle::Start() { MakeActive(); }

void PlatformToggle::MakeActive() { gameObject()->SetActive(activeOnAndroid); }
