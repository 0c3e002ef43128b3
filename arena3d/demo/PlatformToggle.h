// Shows its object before the first frame when `activeOnAndroid` is set and hides it otherwise, on
// every platform; the desktop and iOS flags are kept for the scene data but not read.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

class PlatformToggle : public engine::Component {
public:
    COMPONENT_TYPE(PlatformToggle)
    void Bind(engine::Fields& f) override;
    void Start() override;

    bool activeOnDesktop = false;
    bool activeOnAndroid = false;
    bool activeOniOS = false;

    void MakeActive();
};
