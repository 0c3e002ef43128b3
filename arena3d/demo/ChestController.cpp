/*
 * Hits arrive through InflictDamage, which lowers the health and the bar and calls Open at the
 * end. Start has to run first: until then health is 0, and a hit of 1 would open the chest at
 * once. Open also finds the reward component on each treasure.
 */
#include "arena3d/demo/ChestController.h"

#include "arena3d/demo/AwardableController.h"
#include "engine/data/fields.h"

REGISTER_COMPONENT(ChestController);
REGISTER_METHOD_ARG(ChestController, InflictDamage, int);

using engine::world::Animator;

void ChestController::Bind(engine::Fields& f) {
    f.Field("healthBar", healthBar);
    f.Field("maxHealth", maxHealth);
    f.Field("treasures", treasures);
    f.Field("raiseTreasure", raiseTreasure);
}

void ChestController::Start() {
    currentHealth = maxHealth;
    if (healthBar) healthBar->SetMaxHealth(maxHealth);
    animator_ = GetComponentInChildren<Animator>();
}

void ChestController::InflictDamage(int damage) {
    if (open) return;
    currentHealth -= damage;
    if (healthBar) healthBar->SetHealth(currentHealth);
    if (currentHealth <= 0) Open();
}

void ChestController::Open() {
    if (animator_) animator_->SetTrigger(Animator::StringToHash("OPEN"));
    open = true;
    for (const auto& treasure : treasures) {
        AwardableController* award = treasure ? treasure->GetComponent<AwardableController>() : nullptr;
        // Empty references and objects without an AwardableController are passed over, so the
        // remaining treasures still open.
        if (!award) continue;
        award->Display({0, raiseTreasure, 0});
        award->canBeClaimed = true;
    }
}
