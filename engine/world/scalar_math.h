// Scalar helpers of the world layer: angle differences, critically damped smoothing and rounding
// with halves to even.
//
//   heading = SmoothDampAngle(heading, target, velocity, 0.12f, Time::deltaTime);
//   speed = RoundHalfEven(speed * 1000) / 1000;   // three decimals
#pragma once

#include <limits>

namespace engine::world {

// t wrapped into [0, length).
float Repeat(float t, float length);
// The shortest signed turn in degrees from `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target);
// Moves `current` toward `target` like a critically damped spring that takes about `smoothTime`
// seconds, never overshooting; `velocity` carries the state between calls. A deltaTime of 0
// leaves current where it is.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());
// SmoothDamp for degrees, turning the short way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = std::numeric_limits<float>::infinity());
// The nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
float RoundHalfEven(float value);

}  // namespace engine::world
