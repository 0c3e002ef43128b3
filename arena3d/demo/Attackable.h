// What a sword can hit: it passes the damage on to whatever the scene wires to `InflictDamage`.
//
//   {"type": "Attackable", "InflictDamage": [{"target": ".", "method": "OrcController.InflictDamage"}]}
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/registry.h"

class Attackable : public engine::Component {
public:
    COMPONENT_TYPE(Attackable)
    void Bind(engine::Fields& f) override;

    engine::Event<int> InflictDamage;

    void OnInflictDamage(int damage);
};
