/*
 * Wraps, compares, smooths and rounds plain floats without state of its own; what smoothing must
 * remember lies in the caller's `velocity`.
 */
#include "engine/world/scalar_math.h"

#include <algorithm>
#include <cmath>

namespace engine::world {

float Repeat(float t, float length) {
    if (length <= 0) return 0;
    // Rounding down wraps negatives too: -30 with length 360 becomes -30 + 360 = 330.
    return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    return delta > 180.f ? delta - 360.f : delta;
}

// The closed form of a critically damped spring, with exp(-x) approximated by its Padé-like
// polynomial (accurate for the small steps of a frame).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    if (deltaTime <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float goal = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the target closer: maxSpeed 10 and smoothTime 0.5 allow 5, so going
    // from 0 to 20 aims at 5 in this step.
    float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Reaching or passing the goal ends there, and the velocity becomes 0.
    if ((goal - current > 0) == (output > goal)) {
        output = goal;
        velocity = (output - goal) / deltaTime;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // The target may leave the 0 to 360 range: from 350 to 10 it becomes 370, and the result is
    // not wrapped back.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

float RoundHalfEven(float value) {
    float floor = std::floor(value);
    float fraction = value - floor;
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(floor, 2.f) != 0)) return floor + 1;
    return floor;
}

}  // namespace engine::world
