// What a frame costs when little or nothing changed: an unchanged frame makes no SDL call and is not
// shown, a changed one is shown once, and a partial redraw leaves the pixels a whole one would.
#include <SDL2/SDL.h>

#include <vector>

#include "engine/render/draw_commands.h"
#include "render_fixture.h"

namespace engine::render_test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Every 6th output pixel of the frame on screen.
std::vector<Color> Frame(Display& display) {
    std::vector<Color> pixels;
    // Canvas steps of 12 are 6 output pixels at half scale. The samples start 3 units in and make
    // 60 columns by 107 rows, 6420 colours in a fixed order, so two frames can be compared index
    // by index.
    for (float y = 3; y < 1280; y += 12)
        for (float x = 3; x < 720; x += 12) pixels.push_back(display.ReadPixel({x, y}));
    return pixels;
}

// Both lists must come from Frame, since the loop runs to the length of the first and indexes the
// second with it. The tolerance of 0.01 allows about two steps of 255 in a channel.
size_t Differences(const std::vector<Color>& a, const std::vector<Color>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += !Near(a[i], b[i], 0.01f);
    return n;
}

// Expects a display that has shown nothing yet and a box that is not blue, as it counts shown
// frames from zero and makes its one change by turning the box blue.
void ShowsOnlyChangedFrames(Display& display, Image* box) {
    display.Render();
    display.Present();
    ASSERT_EQ(display.framesShown(), 1);
    display.Render();
    display.Present();
    // The count covers the latest Render alone: it is zero here although the first frame did draw.
    EXPECT_EQ(display.renderer().drawCalls(), 0u);
    EXPECT_EQ(display.framesShown(), 1);

    box->color = kBlue;
    display.Render();
    EXPECT_GT(display.renderer().drawCalls(), 0u);
    display.Present();
    // The second Present has no Render before it and must not show the frame again, so the total
    // goes from 1 to 2, not 3.
    display.Present();
    EXPECT_EQ(display.framesShown(), 2);
}

TEST_F(RenderTest, AnUnchangedFrameIsNotDrawnOrShownAndAChangedOneIsShownOnce) {
    ShowsOnlyChangedFrames(*display, Solid("box", 100, 100, 200, 200, kRed));
    EXPECT_TRUE(Near(Pixel(200, 200), kBlue));
}

TEST_F(RenderTest, ASoftwareWindowShowsOnlyChangedFrames) {
    std::string error;
    // Replaces the fixture's headless display. The canvas and its boxes belong to the runtime, not
    // to the display, so the scene can be built afterwards as usual.
    display = Display::Open({.headless = false, .width = 360, .height = 640, .renderer = RendererKind::Software}, error);
    if (!display) GTEST_SKIP() << "no window here: " << error;
    ShowsOnlyChangedFrames(*display, Solid("box", 100, 100, 200, 200, kRed));
}

TEST_F(RenderTest, AChangeRedrawsItsAreaOnly) {
    Solid("background", 0, 0, 720, 1280, {0.2f, 0.2f, 0.2f, 1});
    Image* box = Solid("box", 100, 100, 100, 100, kRed);
    display->Render();
    // The box covered x 100 to 200 and now covers 120 to 220, together 100 to 220, which halves to
    // 50 to 110. Canvas y runs upwards and output y downwards, so its top edge at 200 becomes
    // (1280 - 200) / 2 = 540.
    box->transform()->anchoredPosition = {120, 100};
    display->Render();
    ASSERT_EQ(display->renderer().damage().size(), 1u);
    // The old and new places of the box (at half scale: 60 x 50 pixels), nothing more.
    EXPECT_EQ(display->renderer().damage()[0], (PixelRect{50, 540, 60, 50}));
}

TEST_F(RenderTest, APartialRedrawLeavesThePixelsOfAWholeOne) {
    Solid("background", 0, 0, 720, 1280, {0.2f, 0.25f, 0.3f, 1});
    Image* stretched = Sprite("Sprites/test/disc", 40, 600, 640, 300);
    Image* moving = Solid("moving", 100, 700, 120, 120, {1, 0.5f, 0, 0.7f});
    Image* fading = Sprite("Sprites/test/panel", 400, 200, 200, 150);
    fading->type = Image::Type::Sliced;
    fading->border = {16, 16, 16, 16};
    auto* label = Box("label", root, 60, 1000, 600, 80)->AddComponent<Text>();
    label->text = "Score 1";
    label->color = {1, 1, 0.6f, 1};
    Image* spinning = Solid("spinning", 300, 400, 80, 80, kBlue);
    display->Render();
    for (int frame = 1; frame <= 12; ++frame) {
        // Each change alone would leave a seam or a trail if the redraw missed a pixel.
        moving->transform()->anchoredPosition = {100.f + frame * 23.7f, 700.f + frame * 3.1f};
        // Alpha goes from 0.93 in the first frame down to 0.16 in the last, so what lies under the
        // panel has to be redrawn each time.
        fading->color.a = 1 - frame * 0.07f;
        // The number runs from 37 to 444 and gains a third digit at frame 3, so the width of the
        // text changes as well.
        label->text = "Score " + std::to_string(frame * 37);
        spinning->transform()->localEulerAngles.z = frame * 9.f;
        // Hidden in frames 5 and 10 and back in the frame after, which covers both an item that
        // leaves and one that returns.
        stretched->gameObject()->SetActive(frame % 5 != 0);
        display->Render();
        std::vector<Color> partial = Frame(*display);
        // The partial result has to be read first. Without Invalidate the next Render would find
        // nothing changed, draw nothing, and the frame would be compared with itself.
        display->renderer().Invalidate();
        display->Render();
        EXPECT_EQ(Differences(partial, Frame(*display)), 0u) << "frame " << frame;
    }
}

TEST_F(RenderTest, ItemsBakedOnceTheyHoldStillLookAsTheyDidDrawnDirectly) {
    Solid("background", 0, 0, 720, 1280, {0.2f, 0.25f, 0.3f, 1});
    Solid("dim", 0, 0, 720, 640, {0, 0, 0, 0.6f});
    Image* tinted = Sprite("Sprites/test/disc", 40, 700, 300, 300);
    tinted->color = {1, 0.5f, 0.2f, 0.8f};
    Image* sliced = Sprite("Sprites/test/panel", 380, 700, 300, 200);
    sliced->type = Image::Type::Sliced;
    sliced->border = {16, 16, 16, 16};
    sliced->color = {0.6f, 0.9f, 1, 1};
    Image* ring = Solid("ring", 100, 200, 250, 250, {0.1f, 0.8f, 0.3f, 0.9f});
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillAmount = 0.7f;
    Image* tilted = Sprite("Sprites/test/arrow", 420, 250, 200, 200);
    tilted->transform()->localEulerAngles.z = 20;
    display->Render();
    std::vector<Color> direct = Frame(*display);
    // Shows that the first picture was drawn directly. Had anything been baked already, the
    // comparison at the end would prove nothing.
    ASSERT_EQ(display->renderer().baked().made(), 0u);
    // The scene has not changed, so a second Render would be skipped unless the whole frame is
    // marked as stale.
    display->renderer().Invalidate();
    display->Render();
    EXPECT_GE(display->renderer().baked().made(), 4u);  // tint, 9-slice, ring, tilted arrow
    EXPECT_EQ(Differences(direct, Frame(*display)), 0u);
}

TEST(FrameDamage, AnUnchangedListHasNoDamageAndAnInsertedCommandDamagesItsArea) {
    PixelRect output{0, 0, 400, 400}, all = output;
    CommandList before, after;
    before.Fill({0, 0, 400, 400}, {10, 10, 10, 255}, all);
    before.Fill({10, 10, 20, 20}, {255, 0, 0, 255}, all);
    after = before;
    // Equal lists must give no rectangle at all, not an empty one.
    EXPECT_TRUE(Damage(before, after, output, 8).empty());
    after.Fill({100, 100, 10, 10}, {0, 255, 0, 255}, all);
    EXPECT_EQ(Damage(before, after, output, 8), (std::vector<PixelRect>{{100, 100, 10, 10}}));
}

TEST(FrameDamage, AResamplingCopyIsNeverCutByAPartialRedraw) {
    PixelRect output{0, 0, 400, 400}, all = output;
    Picture texture{reinterpret_cast<SDL_Texture*>(0x10), nullptr};  // compared, never drawn
    CommandList before, after;
    // A 50 x 50 source goes to a 100 x 100 place, so this copy is scaled.
    before.Copy(texture, {0, 0, 50, 50}, {0, 0, 100, 100}, {255, 255, 255, 255}, all);
    before.Fill({90, 90, 40, 40}, {255, 0, 0, 255}, all);
    after = before;
    after.Fill({200, 200, 10, 10}, {0, 255, 0, 255}, all);
    CommandList moved;
    moved.Copy(texture, {0, 0, 50, 50}, {0, 0, 100, 100}, {255, 255, 255, 255}, all);
    // The box moves from x 90 to 92, so its own damage is 90 to 132 across and 90 to 130 down.
    // That touches the copy, which ends at 100, and joining the two gives 132 x 130 from the
    // corner.
    moved.Fill({92, 90, 40, 40}, {255, 0, 0, 255}, all);
    // The moved box overlaps the scaled copy: the redraw takes the whole copy in.
    EXPECT_EQ(Damage(before, moved, output, 8), (std::vector<PixelRect>{{0, 0, 132, 130}}));
    // The added box lies clear of the copy, so the copy is not drawn into the damage.
    EXPECT_EQ(Damage(before, after, output, 8), (std::vector<PixelRect>{{200, 200, 10, 10}}));
}

}  // namespace
}  // namespace engine::render_test
