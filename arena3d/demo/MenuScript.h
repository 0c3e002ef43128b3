// The play and quit buttons of the demo: play does nothing, quit closes the app.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

class MenuScript : public engine::Component {
public:
    COMPONENT_TYPE(MenuScript)

    void Play();
    void Quit();
};
