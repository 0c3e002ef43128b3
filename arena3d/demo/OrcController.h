// The orc: 25 health on its bar; a hit takes health down to 0 and no lower, and every hit at 0 fires
// "DIE" again (the fall itself happens once).
#pragma once

#include "arena3d/demo/HealthBar.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/world/animator.h"
#include "engine/world/character_controller.h"

class OrcController : public engine::Component {
public:
    COMPONENT_TYPE(OrcController)
    void Bind(engine::Fields& f) override;
    void Start() override;

    engine::Ref<HealthBar> healthBar;
    int maxHealth = 25;
    int currentHealth = 0;

    void InflictDamage(int damage);
    void Die();

private:
    engine::Ref<engine::world::CharacterController> controller_;
    engine::Ref<engine::world::Animator> animator_;
};
