// The chest: 3 health on its bar; the hit that takes it to 0 or below opens it for good ("OPEN"),
// raising each of its treasures by `raiseTreasure` and making it claimable. An open chest ignores
// hits.
#pragma once

#include <vector>

#include "arena3d/demo/HealthBar.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/world/animator.h"

class ChestController : public engine::Component {
public:
    COMPONENT_TYPE(ChestController)
    void Bind(engine::Fields& f) override;
    void Start() override;

    engine::Ref<HealthBar> healthBar;
    int maxHealth = 3;
    std::vector<engine::Ref<engine::GameObject>> treasures;
    float raiseTreasure = 0.15f;
    int currentHealth = 0;
    bool open = false;

    void InflictDamage(int damage);
    void Open();

private:
    engine::Ref<engine::world::Animator> animator_;
};
