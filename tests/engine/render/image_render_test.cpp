/*
 * Draws small scenes and reads single pixels back to check how images are filled, blended,
 * transformed, clipped, tinted and letterboxed. Each test builds boxes under the fixture's canvas,
 * renders once or twice and samples points on both sides of an expected edge. Points are in canvas
 * units with y upwards, whatever the size of the display. Samples keep some distance from the
 * edges, so smoothing there does not decide a result.
 */
#include "engine/ui/graphic.h"

#include "render_fixture.h"

namespace engine::render_test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

TEST_F(RenderTest, PlainImageDrawsItsColourInsideItsRectOnly) {
    // The box spans x 100 to 300 and y 200 to 300. The two black samples lie 10 units outside its
    // left and top edges.
    Solid("box", 100, 200, 200, 100, kRed);
    display->Render();
    EXPECT_TRUE(Near(Pixel(200, 250), kRed)) << Pixel(200, 250);
    EXPECT_TRUE(Near(Pixel(90, 250), kBlack)) << Pixel(90, 250);
    EXPECT_TRUE(Near(Pixel(200, 310), kBlack)) << Pixel(200, 310);
}

TEST_F(RenderTest, LaterSiblingDrawsOverEarlierOne) {
    Solid("under", 100, 100, 200, 200, kRed);
    Solid("over", 200, 200, 200, 200, kGreen);
    display->Render();
    EXPECT_TRUE(Near(Pixel(150, 150), kRed));
    // This point lies in both boxes, which share the square from 200 to 300, so only the drawing
    // order decides its colour.
    EXPECT_TRUE(Near(Pixel(250, 250), kGreen));
}

TEST_F(RenderTest, CanvasGroupAlphaBlendsOnce) {
    GameObject* group = Box("group", root, 0, 0, 720, 1280);
    // White at half alpha over black gives 0.5. Were the group's alpha applied twice, the result
    // would be 0.25, well outside the tolerance.
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Solid("white", 100, 100, 200, 200, kWhite, group);
    display->Render();
    EXPECT_TRUE(Near(Pixel(200, 200), {0.5f, 0.5f, 0.5f, 1}, 0.03f)) << Pixel(200, 200);
}

TEST_F(RenderTest, ColourAlphaBlendsOverWhatIsUnder) {
    Solid("under", 100, 100, 200, 200, kWhite);
    Solid("over", 100, 100, 200, 200, {1, 0, 0, 0.25f});
    display->Render();
    // A quarter of red plus three quarters of white: red stays 1, and green and blue become 0.75.
    EXPECT_TRUE(Near(Pixel(200, 200), {1, 0.75f, 0.75f, 1}, 0.03f)) << Pixel(200, 200);
}

// One fill setting with two probe points, one that must be covered and one that must not. The
// fractions count from the lower-left corner, with y upwards.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    Vector2 filled;  // fractions of the rect
    Vector2 empty;
};

class FillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ShowsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    Image* image = Solid("fill", 160, 440, 400, 400, kGreen);
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    image->fillClockwise = c.clockwise;
    display->Render();
    // Turns a fraction of the rect into a canvas point: {0.45, 0.5} becomes (340, 640), just left
    // of the half-fill edge at 360.
    auto at = [](Vector2 f) { return Vector2{160 + f.x * 400, 440 + f.y * 400}; };
    EXPECT_TRUE(Near(display->ReadPixel(at(c.filled)), kGreen)) << c.name;
    EXPECT_TRUE(Near(display->ReadPixel(at(c.empty)), kBlack)) << c.name;
}

// The 0.7 case covers 252 degrees clockwise from the top. Its filled point lies about 236 degrees
// round and its empty one about 304, so the two are on either side of the end of the sweep.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    ::testing::Values(
        FillCase{"horizontal from left at half", Image::FillMethod::Horizontal, 0, 0.5f, true, {0.45f, 0.5f}, {0.55f, 0.5f}},
        FillCase{"horizontal from right at half", Image::FillMethod::Horizontal, 1, 0.5f, true, {0.55f, 0.5f}, {0.45f, 0.5f}},
        FillCase{"vertical from bottom at a quarter", Image::FillMethod::Vertical, 0, 0.25f, true, {0.5f, 0.2f}, {0.5f, 0.3f}},
        FillCase{"vertical from top at a quarter", Image::FillMethod::Vertical, 1, 0.25f, true, {0.5f, 0.8f}, {0.5f, 0.7f}},
        // From the bottom, clockwise: the first quarter is the lower-left one.
        FillCase{"radial360 bottom clockwise", Image::FillMethod::Radial360, 0, 0.25f, true, {0.3f, 0.2f}, {0.7f, 0.2f}},
        FillCase{"radial360 bottom counter-clockwise", Image::FillMethod::Radial360, 0, 0.25f, false, {0.7f, 0.2f}, {0.3f, 0.2f}},
        FillCase{"radial360 top clockwise at 0.7", Image::FillMethod::Radial360, 2, 0.7f, true, {0.2f, 0.3f}, {0.2f, 0.7f}},
        FillCase{"radial90 bottom-left at half", Image::FillMethod::Radial90, 0, 0.5f, true, {0.2f, 0.6f}, {0.6f, 0.2f}},
        FillCase{"radial180 bottom at half", Image::FillMethod::Radial180, 0, 0.5f, true, {0.2f, 0.3f}, {0.8f, 0.3f}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so spaces, hyphens and dots
        // are replaced: "at 0.7" ends up as "at_0_7". The cast is needed because isalnum is
        // undefined for negative char values.
        std::string n = info.param.name;
        for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(RenderTest, RotationAndScaleMoveTheCorners) {
    // A 400 x 40 bar centred at (360, 640), turned upright and then doubled.
    Image* bar = Solid("bar", 0, 0, 400, 40, kRed);
    Transform* t = bar->transform();
    // With anchors and pivot all at the middle, a zero position centres the bar on the canvas, and
    // it turns and grows about that point.
    t->anchorMin = t->anchorMax = t->pivot = {0.5f, 0.5f};
    t->anchoredPosition = {0, 0};
    t->localEulerAngles.z = 90;
    display->Render();
    EXPECT_TRUE(Near(Pixel(360, 800), kRed));
    // This point was inside the flat bar, so black here proves the turn. Upright, the bar spans x
    // 340 to 380 and y 440 to 840.
    EXPECT_TRUE(Near(Pixel(500, 640), kBlack));

    t->localScale = {2, 2, 1};
    display->Render();
    // Doubled, the bar spans x 320 to 400 and y 240 to 1040. Both samples lie outside the
    // undoubled bar, one for each direction.
    EXPECT_TRUE(Near(Pixel(360, 1000), kRed));
    EXPECT_TRUE(Near(Pixel(390, 640), kRed));
}

TEST_F(RenderTest, RectMaskClipsItsSubtree) {
    GameObject* mask = Box("mask", root, 100, 100, 200, 200);
    mask->AddComponent<RectMask2D>();
    // Placed relative to the mask, this covers the canvas from 0 to 600 both ways. The sample at x
    // 320 would be green if the mask did not cut it at 300.
    Solid("content", -100, -100, 600, 600, kGreen, mask);
    Solid("outside", 400, 100, 100, 100, kRed);
    display->Render();
    EXPECT_TRUE(Near(Pixel(200, 200), kGreen));
    EXPECT_TRUE(Near(Pixel(320, 200), kBlack));
    EXPECT_TRUE(Near(Pixel(450, 150), kRed));  // the clip is restored for what follows
}

TEST_F(RenderTest, VertexGradientRunsBottomToTop) {
    Image* image = Solid("gradient", 100, 100, 400, 400, kWhite);
    auto* gradient = image->gameObject()->AddComponent<VertexGradient>();
    gradient->top = kRed;
    gradient->bottom = {0, 0, 1, 1};
    display->Render();
    // The outer samples lie 10 units inside the edges of a 400 unit box, so each has about 97% of
    // its end colour.
    Color nearTop = Pixel(300, 490), nearBottom = Pixel(300, 110), middle = Pixel(300, 300);
    EXPECT_GT(nearTop.r, 0.9f);
    EXPECT_GT(nearBottom.b, 0.9f);
    EXPECT_TRUE(Near(middle, {0.5f, 0, 0.5f, 1}, 0.05f)) << middle;
}

TEST_F(RenderTest, AGradientSpansWhatIsDrawnNotTheWholeBox) {
    Image* image = Solid("half", 100, 100, 400, 400, kWhite);
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Vertical;
    image->fillAmount = 0.5f;
    auto* gradient = image->gameObject()->AddComponent<VertexGradient>();
    gradient->top = kRed;
    gradient->bottom = {0, 0, 1, 1};
    display->Render();
    // The drawn part spans y 100 to 300, so 292 is 96% of the way up it. Spread over the whole
    // box, the gradient would give only 0.48 red here.
    EXPECT_GT(Pixel(300, 292).r, 0.9f);  // the top of the lower half is the top colour
    EXPECT_GT(Pixel(300, 108).b, 0.9f);
}

TEST_F(RenderTest, LetterBoxKeepsTheCanvasAspectWithBlackBars) {
    std::string error;
    display = Display::Open({.headless = true, .width = 600, .height = 640}, error);
    ASSERT_TRUE(display) << error;
    Solid("background", 0, 0, 720, 1280, kWhite);
    display->Render();
    // 640 high: 0.5 pixel per unit, 360 wide, so 120 pixel bars at both sides.
    EXPECT_EQ(display->WindowToCanvas({120, 0}), (Vector2{0, 1280}));
    // The middle of the window is the middle of the canvas: (300 - 120) / 0.5 = 360 across and
    // (640 - 320) / 0.5 = 640 up.
    EXPECT_EQ(display->WindowToCanvas({300, 320}), (Vector2{360, 640}));
    EXPECT_TRUE(Near(Pixel(360, 640), kWhite));
    // Canvas points outside 0 to 720 can be read too: -20 is window pixel 110, inside the left
    // bar, and 740 is pixel 490, past the right edge of the canvas at 480.
    EXPECT_TRUE(Near(Pixel(-20, 640), kBlack));
    EXPECT_TRUE(Near(Pixel(740, 640), kBlack));
}

}  // namespace
}  // namespace engine::render_test
