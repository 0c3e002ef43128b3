// Components the home scene's objects carry by name only; they have no behaviour.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

class Activity : public engine::Component {
public:
    COMPONENT_TYPE(Activity)
};

class AdsControl : public engine::Component {
public:
    COMPONENT_TYPE(AdsControl)
};

class LevelUp : public engine::Component {
public:
    COMPONENT_TYPE(LevelUp)
};

class rewardedVideo : public engine::Component {
public:
    COMPONENT_TYPE(rewardedVideo)
};
