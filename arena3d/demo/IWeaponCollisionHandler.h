// What a weapon would tell a target it collided with. The demo's targets take their damage through
// Attackable instead, so nothing implements it yet.
#pragma once

#include "engine/world/physics.h"

class WeaponController;

class IWeaponCollisionHandler {
public:
    virtual ~IWeaponCollisionHandler() = default;
    virtual void OnWeaponCollision(WeaponController* weapon, const engine::world::Contact& collision) = 0;
};
