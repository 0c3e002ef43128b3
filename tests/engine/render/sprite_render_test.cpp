/*
 * Covers sprites from the moment they are named to the moment their textures are dropped: loading
 * from SVG, PNG files and memory, stretching, slicing, and the cache of rasterised sizes. Pixel
 * samples check what is drawn, while the renderer's sprite cache is asked directly which sizes and
 * how many textures it holds. The cache tests depend on the number of Render calls, because sizes
 * settle and unused textures expire over frames.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <filesystem>

#include "engine/data/resources.h"
#include "engine/render/runtime_sprites.h"
#include "engine/render/sprite_cache.h"
#include "render_fixture.h"

namespace engine::render_test {
namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
// These two must match the colours in the test art itself, so a change to the art has to be
// repeated here.
constexpr Color kPanelEdge = Color::FromBytes(0x20, 0x30, 0x60);
constexpr Color kDiscCentre = Color::FromBytes(0xFF, 0xD2, 0x3F);

TEST_F(RenderTest, SvgSpriteDrawsItsArtStretchedOverTheRect) {
    Sprite("Sprites/test/red", 100, 100, 300, 100);
    display->Render();
    // The samples sit near opposite corners of the 300 x 100 rect, so art that kept its own shape
    // in the middle would miss them.
    EXPECT_TRUE(Near(Pixel(120, 110), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(Pixel(390, 190), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(Pixel(420, 150), kBlack));
}

TEST_F(RenderTest, MissingSpriteDrawsNothingAndIsReportedOnce) {
    Sprite("Sprites/test/no_such_sprite", 100, 100, 300, 100);
    display->Render();
    // The second frame gives the missing sprite another chance to be logged, which makes the count
    // of one below meaningful.
    display->Render();
    EXPECT_TRUE(Near(Pixel(200, 150), kBlack));
    EXPECT_EQ(std::count_if(h.logs().begin(), h.logs().end(),
                            [](const std::string& l) { return l.find("no_such_sprite") != std::string::npos; }),
              1);
}

TEST_F(RenderTest, PreserveAspectFitsTheSpriteAtThePivot) {
    Image* image = Sprite("Sprites/test/disc", 100, 100, 400, 200);
    image->preserveAspect = true;
    display->Render();
    // The square disc takes the left 200 x 200 (pivot at the left); the rest stays empty.
    EXPECT_TRUE(Near(Pixel(200, 200), kDiscCentre)) << Pixel(200, 200);
    // Inside the image's rect but outside the fitted square, so stretched art would have coloured
    // it.
    EXPECT_TRUE(Near(Pixel(400, 200), kBlack)) << Pixel(400, 200);
}

TEST_F(RenderTest, SlicedSpriteKeepsItsBordersAtSpriteSize) {
    std::string error;
    // At 720 x 1280 one canvas unit is one pixel, so the 8 pixel edge of the art is 8 units wide
    // and can be sampled exactly.
    display = Display::Open({.headless = true, .width = 720, .height = 1280}, error);
    ASSERT_TRUE(display) << error;
    // panel: 64 px, dark edge 8 px wide, white inside; border 16 on every side.
    Image* image = Sprite("Sprites/test/panel", 100, 100, 400, 100);
    image->type = Image::Type::Sliced;
    image->border = {16, 16, 16, 16};
    display->Render();
    // Three units in, within the 8 unit edge. Plain stretching would scale the edge by 400 / 64 to
    // 50 units, which would also cover the next sample, 12 units in.
    EXPECT_TRUE(Near(Pixel(103, 150), kPanelEdge, 0.06f)) << Pixel(103, 150);
    EXPECT_TRUE(Near(Pixel(112, 150), kWhite, 0.06f)) << Pixel(112, 150);  // stretched, this would be edge
    EXPECT_TRUE(Near(Pixel(300, 150), kWhite, 0.06f));
    EXPECT_TRUE(Near(Pixel(497, 150), kPanelEdge, 0.06f)) << Pixel(497, 150);
}

TEST_F(RenderTest, PngSpriteLoadsFromTheAssetFolder) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("trio_png_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sprites");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(surface, (dir / "Sprites" / "blue.png").string().c_str()), 0);
    SDL_FreeSurface(surface);
    // The root has to be switched before the sprite is first drawn, and the folder stays until the
    // pixel has been read.
    Resources::SetRoot(dir);
    Sprite("Sprites/blue", 100, 100, 100, 100);
    display->Render();
    EXPECT_TRUE(Near(Pixel(150, 150), {0, 0, 1, 1}));
    std::filesystem::remove_all(dir);
}

// A picture made at run time draws from memory; bytes that are no picture are refused; a released one draws nothing.
TEST_F(RenderTest, RuntimePicturesDrawFromMemory) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 255, 0, 255));
    std::string png;
    std::vector<char> buffer(4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The last argument, 0, keeps the stream open after saving, because its position is the only
    // record of how many of the 4096 bytes were written. It is therefore read before the close.
    ASSERT_EQ(IMG_SavePNG_RW(surface, rw, 0), 0);
    png.assign(buffer.data(), static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    std::optional<std::string> green = RuntimeSprites::AddEncoded(png);
    ASSERT_TRUE(green);
    EXPECT_FALSE(RuntimeSprites::AddEncoded("not a picture"));
    // The same bytes added again get a name of their own, so releasing this one must leave the
    // first picture usable. Drawing both below checks exactly that.
    std::optional<std::string> released = RuntimeSprites::AddEncoded(png);
    ASSERT_TRUE(released);
    EXPECT_NE(*green, *released);
    RuntimeSprites::Release(*released);
    Sprite(*green, 100, 100, 100, 100);
    Sprite(*released, 300, 100, 100, 100);
    display->Render();
    EXPECT_TRUE(Near(Pixel(150, 150), {0, 1, 0, 1})) << Pixel(150, 150);
    EXPECT_TRUE(Near(Pixel(350, 150), kBlack)) << Pixel(350, 150);
}

using Sizes = std::vector<std::pair<int, int>>;

TEST_F(RenderTest, SvgIsRasterisedAtTheSizeItCoversOnScreen) {
    Sprite("Sprites/test/disc", 100, 100, 300, 100);  // half scale: 150 x 50 pixels
    display->Render();
    EXPECT_EQ(display->renderer().sprites().Sizes("Sprites/test/disc"), (Sizes{{150, 50}}));
}

TEST_F(RenderTest, AGrowingSpriteIsNotRasterisedEveryFrameAndSettlesAtItsSize) {
    Image* image = Sprite("Sprites/test/disc", 100, 100, 200, 200);
    auto& sprites = display->renderer().sprites();
    for (int frame = 1; frame <= 30; ++frame) {
        // The scale climbs from 1.01 to 1.30, so the size on screen passes through 101 to 130
        // pixels, a different one in each frame.
        image->transform()->localScale = {1 + frame * 0.01f, 1 + frame * 0.01f, 1};
        display->Render();
    }
    EXPECT_LE(sprites.Sizes("Sprites/test/disc").size(), 3u);  // a few sizes, not one a frame
    EXPECT_TRUE(Near(Pixel(200, 200), kDiscCentre));
    // The cache gets a few frames without change in which to settle on the final size.
    for (int still = 0; still < 6; ++still) display->Render();
    Sizes held = sprites.Sizes("Sprites/test/disc");
    EXPECT_NE(std::find(held.begin(), held.end(), std::pair{130, 130}), held.end());  // 200 x 1.3 at half scale
}

TEST_F(RenderTest, ASpriteNoLongerDrawnIsDroppedAfterAWhile) {
    Image* image = Sprite("Sprites/test/disc", 100, 100, 200, 200);
    display->Render();
    ASSERT_EQ(display->renderer().sprites().textureCount(), 1u);
    image->gameObject()->SetActive(false);
    // After the first hidden frame nothing changes any more, so the texture has to age even
    // through frames that draw nothing.
    for (int i = 0; i < 400; ++i) display->Render();
    EXPECT_EQ(display->renderer().sprites().textureCount(), 0u);
}

}  // namespace
}  // namespace engine::render_test
