// A motion of one part that an animator trigger starts: the part turns from its rest angles by
// `turn` times an amount that follows `keys` ([time fraction, amount] pairs, eased between them) over
// `duration` seconds, and stays at the last key's amount. With a `layer`, the layer's weight scales
// the motion, so setting the weight to 0 ends it at once. Without `restart`, a trigger that comes
// after the first is ignored (a fall or an opened lid happens once).
//
//   {"type": "TriggeredPose", "trigger": "ATTACK", "layer": "AttackLayer", "part": "body/armR/swing",
//    "turn": [360, 0, 0], "duration": 0.7, "keys": [[0, 0], [0.45, 0.5], [0.7, 0.75], [1, 1]]}
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/world/animator.h"

namespace engine::world {

class TriggeredPose : public Component, public IPoseDriver {
public:
    COMPONENT_TYPE(TriggeredPose)
    void Bind(Fields& f) override;
    void ApplyPose(Animator& animator, float deltaTime) override;

    std::string trigger;
    std::string layer;  // empty: the base layer, always at full weight
    Ref<GameObject> part;
    Vector3 turn{0, 0, 0};  // degrees at amount 1
    float duration = 0.5f;
    std::vector<Vector2> keys{{0, 0}, {1, 1}};
    bool restart = true;

    // The amount at a time fraction (clamped to [0, 1]).
    float AmountAt(float fraction) const;
    bool played() const { return started_; }

private:
    bool started_ = false;
    float time_ = 0;
    bool restTaken_ = false;
    Vector3 rest_;
};

}  // namespace engine::world
