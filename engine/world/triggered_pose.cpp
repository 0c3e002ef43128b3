/*
 * Turns one part as a function of elapsed time. ApplyPose runs the clock, AmountAt maps the
 * elapsed share of the duration to an amount, and that amount scales the turn added to the rest
 * angles. The rest is taken once, on the first call that finds the part, so offsets do not pile up
 * from frame to frame.
 */
#include "engine/world/triggered_pose.h"

#include <algorithm>

#include "engine/data/fields.h"

namespace engine::world {

REGISTER_COMPONENT(TriggeredPose);

void TriggeredPose::Bind(Fields& f) {
    f.Field("trigger", trigger);
    f.Field("layer", layer);
    f.Field("part", part);
    f.Field("turn", turn);
    f.Field("duration", duration);
    f.Field("keys", keys);
    f.Field("restart", restart);
}

float TriggeredPose::AmountAt(float fraction) const {
    if (keys.empty()) return 0;
    fraction = std::clamp(fraction, 0.f, 1.f);
    if (fraction <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        Vector2 a = keys[i - 1], b = keys[i];
        if (fraction > b.x) continue;
        float t = b.x > a.x ? (fraction - a.x) / (b.x - a.x) : 1;
        // Smoothstep: a quarter of the way between two keys gives 0.0625 * 2.5, about 0.156 of the
        // change.
        t = t * t * (3 - 2 * t);
        return a.y + (b.y - a.y) * t;
    }
    return keys.back().y;
}

void TriggeredPose::ApplyPose(Animator& animator, float deltaTime) {
    // ConsumeTrigger stands first so that it runs even when `restart` is off and the trigger will
    // be ignored; the clock then simply runs on.
    if (animator.ConsumeTrigger(Animator::StringToHash(trigger)) && (restart || !started_)) {
        started_ = true;
        time_ = 0;
    } else if (started_) {
        time_ += deltaTime;
    }
    GameObject* limb = part.get();
    if (!limb) return;
    Transform* t = limb->transform();
    if (!restTaken_) {
        rest_ = t->localEulerAngles;
        restTaken_ = true;
    }
    float weight = layer.empty() ? 1 : animator.GetLayerWeight(animator.GetLayerIndex(layer));
    float amount = started_ ? AmountAt(duration > 0 ? time_ / duration : 1) : AmountAt(0);
    amount *= weight;
    t->localEulerAngles = {rest_.x + turn.x * amount, rest_.y + turn.y * amount, rest_.z + turn.z * amount};
}

}  // namespace engine::world
