// The sword's hit test: when its collider starts touching a target tagged "CanBeAttacked", the
// target's Attackable takes one point of damage. Every other touch (the wielder, the ground) is
// ignored, and so is a sword resting against a target: only a touch that begins counts.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/world/physics.h"

class WeaponController : public engine::Component, public engine::world::IContactHandler {
public:
    COMPONENT_TYPE(WeaponController)
    void OnContactBegin(const engine::world::Contact& contact) override;

    static constexpr const char* kTargetTag = "CanBeAttacked";
    static constexpr int kDamage = 1;
};
