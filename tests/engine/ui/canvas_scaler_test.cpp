/*
 * Checks how a fixed-size canvas is fitted into a window: one uniform scale, centred bars, and
 * point mapping both ways between y-down window and y-up canvas coordinates.
 */
#include "engine/ui/canvas_scaler.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

// The smaller ratio wins: 360/720 = 0.5 against 800/1280 = 0.625. The canvas is then 640 high,
// leaving 160, or 80 per bar.
TEST(CanvasScalerTest, TallWindowLetterBoxesTopAndBottom) {
    auto s = CanvasScaler::Fit({360, 800}, {720, 1280});
    EXPECT_FLOAT_EQ(s.scale, 0.5f);
    ExpectNear(s.offset, {0, 80});
    ExpectNear(s.WindowToCanvas({0, 80}), {0, 1280});    // top-left of the canvas
    ExpectNear(s.WindowToCanvas({360, 720}), {720, 0});  // bottom-right
    ExpectNear(s.WindowToCanvas({180, 400}), {360, 640});
    ExpectNear(s.CanvasToWindow({100, 200}), {50, 80 + (1280 - 200) * 0.5f});
}

TEST(CanvasScalerTest, WideWindowPillarBoxesTheSides) {
    auto s = CanvasScaler::Fit({1920, 1080}, {720, 1280});
    EXPECT_FLOAT_EQ(s.scale, 1080.f / 1280.f);
    ExpectNear(s.offset, {(1920 - 720 * s.scale) / 2, 0});
    for (Vector2 p : {Vector2{0, 0}, Vector2{720, 1280}, Vector2{123, 456}}) ExpectNear(s.WindowToCanvas(s.CanvasToWindow(p)), p);
    EXPECT_LT(s.WindowToCanvas({10, 10}).x, 0);  // inside the left bar: off the canvas
}

// A zero-sized window would give a scale of 0, which the inverse mapping must not divide by.
TEST(CanvasScalerTest, EmptyWindowMapsWithoutDividingByZero) {
    auto s = CanvasScaler::Fit({0, 0}, {720, 1280});
    Vector2 p = s.WindowToCanvas({5, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
}  // namespace engine
