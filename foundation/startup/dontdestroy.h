// Marks its object as the one that survives scene loads and carries the account components.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

class dontdestroy : public engine::Component {
public:
    COMPONENT_TYPE(dontdestroy)
    void Awake() override;
    void Start() override;
};
