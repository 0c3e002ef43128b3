/*
 * Maps linear progress to eased progress for the tween code. ApplyEase pins both ends first, then
 * evaluates one closed formula chosen by the enum value; no state is kept between calls.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr double kBack = 1.70158;  // about 10% overshoot
constexpr double kPi = 3.14159265358979323846;

// Four parabolas of equal steepness meet at height 1. Since n is d squared, the first reaches 1
// exactly at t = 1/d; there the second gives 0.25 + 0.75 = 1, so the curve has no jump.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

}  // namespace

double ApplyEase(Ease ease, double t) {
    // Exact ends, so a finished tween sits exactly on its end value whatever the curve's rounding.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5 ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            double u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            // Both halves use the same scaled overshoot and must agree at the middle: at t = 0.5
            // the second half has u = -1 and gives (-1 + 2) / 2 = 0.5.
            constexpr double c = kBack * 1.525;
            if (t < 0.5) {
                double u = 2 * t;
                return u * u * ((c + 1) * u - c) / 2;
            }
            double u = 2 * t - 2;
            return (u * u * ((c + 1) * u + c) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::OutElastic:
            // At t = 1 this would give about 1.0005, so the early return above is what makes the
            // end exact.
            return std::pow(2.0, -10 * t) * std::sin((10 * t - 0.75) * (2 * kPi / 3)) + 1;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(kPi * t)) / 2;
    }
    // Reached only by a value outside the enumerators, which then behaves as Linear.
    return t;
}

}  // namespace engine
