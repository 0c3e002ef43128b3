/*
 * Passes damage on unchanged to the listeners bound to its InflictDamage event.
 */
#include "arena3d/demo/Attackable.h"

#include "engine/data/fields.h"

REGISTER_COMPONENT(Attackable);

void Attackable::Bind(engine::Fields& f) { f.Field("InflictDamage", InflictDamage); }

void Attackable::OnInflictDamage(int damage) { InflictDamage.Invoke(damage); }
