/*
 * Compares easing curves with tabulated reference values at five evenly spaced times, then checks
 * that progress outside 0 to 1 is treated as the nearest end.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    // Entry i belongs to t = i * 0.25; for InQuad, entry 1 is 0.25 * 0.25 = 0.0625. Values may
    // leave 0 to 1, as the Back curves do.
    std::array<double, 5> at;  // t = 0, 0.25, 0.5, 0.75, 1
};

// Reference values of the standard Penner curves (overshoot 1.70158, elastic period 0.3).
const EaseCase kCases[] = {
    {Ease::Linear, {0.000000, 0.250000, 0.500000, 0.750000, 1.000000}},
    {Ease::InQuad, {0.000000, 0.062500, 0.250000, 0.562500, 1.000000}},
    {Ease::OutQuad, {0.000000, 0.437500, 0.750000, 0.937500, 1.000000}},
    {Ease::InOutQuad, {0.000000, 0.125000, 0.500000, 0.875000, 1.000000}},
    {Ease::InCubic, {0.000000, 0.015625, 0.125000, 0.421875, 1.000000}},
    {Ease::OutCubic, {0.000000, 0.578125, 0.875000, 0.984375, 1.000000}},
    {Ease::InBack, {0.000000, -0.064137, -0.087698, 0.182590, 1.000000}},
    {Ease::OutBack, {0.000000, 0.817410, 1.087697, 1.064137, 1.000000}},
    {Ease::InOutBack, {0.000000, -0.099682, 0.500000, 1.099682, 1.000000}},
    {Ease::InBounce, {0.000000, 0.027344, 0.234375, 0.527344, 1.000000}},
    {Ease::OutBounce, {0.000000, 0.472656, 0.765625, 0.972656, 1.000000}},
    {Ease::OutElastic, {0.000000, 0.911612, 1.015625, 1.005524, 1.000000}},
    {Ease::InSine, {0.000000, 0.076120, 0.292893, 0.617317, 1.000000}},
    {Ease::OutSine, {0.000000, 0.382683, 0.707107, 0.923880, 1.000000}},
    {Ease::InOutSine, {0.000000, 0.146447, 0.500000, 0.853553, 1.000000}},
};

TEST(Ease, EveryCurveMatchesItsReferenceValues) {
    for (const EaseCase& c : kCases) {
        for (int i = 0; i < 5; ++i) {
            double t = i * 0.25;
            // The tolerance matches the six decimals of the table. The enum is printed as a number
            // to identify a failing curve.
            EXPECT_NEAR(ApplyEase(c.ease, t), c.at[i], 1e-6)
                << "ease " << static_cast<int>(c.ease) << " t " << t;
        }
        // Exact ends, so finished tweens land exactly on their end value.
        EXPECT_EQ(ApplyEase(c.ease, 0), 0.0);
        EXPECT_EQ(ApplyEase(c.ease, 1), 1.0);
    }
}

TEST(Ease, ProgressOutsideTheRangeIsClamped) {
    // The time is clamped, not the result, since OutBack itself must be able to reach 1.087697 at
    // t = 0.5. Unclamped, InBack at 1.5 would give about 5.29.
    EXPECT_EQ(ApplyEase(Ease::OutBack, -0.5), 0.0);
    EXPECT_EQ(ApplyEase(Ease::InBack, 1.5), 1.0);
}

}  // namespace
}  // namespace engine
