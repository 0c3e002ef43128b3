/*
 * Filters each new contact by tag and passes a fixed damage amount to the Attackable of the object
 * that was touched.
 */
#include "arena3d/demo/WeaponController.h"

#include <string>

#include "arena3d/demo/Attackable.h"
#include "engine/core/log.h"

REGISTER_COMPONENT(WeaponController);

void WeaponController::OnContactBegin(const engine::world::Contact& contact) {
    if (!contact.other) return;
    engine::GameObject* target = contact.other->gameObject();
    if (target->tag != kTargetTag) return;
    engine::Debug::Log("Sword hit " + target->name);
    Attackable* attackable = target->GetComponent<Attackable>();
    // A tagged target without an Attackable is logged as an error and takes no damage.
    if (!attackable) {
        engine::Debug::LogError("'" + target->name + "' can be attacked but has no Attackable");
        return;
    }
    attackable->OnInflictDamage(kDamage);
}
