/*
 * InflictDamage lowers the health, shows it on the bar and calls Die at 0. Start fills the health
 * and finds the animator beforehand; until then health is 0, so a first hit would already be
 * deadly.
 */
#include "arena3d/demo/OrcController.h"

#include <algorithm>

#include "engine/data/fields.h"

REGISTER_COMPONENT(OrcController);
REGISTER_METHOD_ARG(OrcController, InflictDamage, int);

using engine::world::Animator;

void OrcController::Bind(engine::Fields& f) {
    f.Field("healthBar", healthBar);
    f.Field("maxHealth", maxHealth);
}

void OrcController::Start() {
    currentHealth = maxHealth;
    controller_ = GetComponent<engine::world::CharacterController>();
    animator_ = GetComponentInChildren<Animator>();
    if (healthBar) healthBar->SetMaxHealth(maxHealth);
}

void OrcController::InflictDamage(int damage) {
    // A hit of 5 at 3 health leaves 0, not -2.
    currentHealth = std::max(0, currentHealth - damage);
    if (healthBar) healthBar->SetHealth(currentHealth);
    if (currentHealth <= 0) Die();
}

void OrcController::Die() {
    if (animator_) animator_->SetTrigger(Animator::StringToHash("DIE"));
}
