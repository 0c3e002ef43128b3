// A headless picture of every kind of number block, made from the shipped templates, written to the
// temp folder for a person to look at, with the block colours checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/data/templates.h"
#include "engine/render/display.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"
#include "foundation/config/Configs.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/G1BlockEvent.h"
#include "games/number_merge/blocks/G2Block.h"

namespace {

using engine::GameObject;

// Lays out three groups of blocks on one canvas, renders them without a window and saves the
// picture. The objects come from the templates through MakeBlock, are given a number by Init and
// are placed either by their cell or by RowX. Only after some frames have run is the display
// rendered, and the pixels are read from that same render. The automatic checks cover the count of
// the 25 board blocks, the saved file and the contrast between blocks 1 and 2; the rest is left to
// the eye.
constexpr float kSpacing = 110;

template <class T>
T* MakeBlock(const char* path, GameObject* parent) {
    // A template that cannot be made, or lacks the component, gives null, and the callers skip it.
    GameObject* go = engine::Templates::Instantiate(path, parent);
    return go ? go->GetComponent<T>() : nullptr;
}

// Centres a row on 0: with six blocks, index 0 lands at (0 - 2.5) x 110 = -275 and index 5 at 275.
float RowX(int i, int count) { return (static_cast<float>(i) - (count - 1) / 2.f) * kSpacing; }

GameObject* Layer(const char* name, GameObject* parent, engine::Vector2 pos) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->anchoredPosition = pos;
    return go;
}

TEST(BlockGalleryTest, EveryBlockKindDrawsItsNumber) {
    engine::testing::Harness harness;
    std::string error;
    engine::Display::Options options;
    options.headless = true;
    options.width = 360;
    options.height = 640;
    auto display = engine::Display::Open(options, error);
    ASSERT_TRUE(display) << error;
    ASSERT_TRUE(Configs::LoadConfig());

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* background = GameObject::Create("background", canvas);
    // Anchors at opposite corners tie the background to the canvas edges.
    background->transform()->anchorMin = {0, 0};
    background->transform()->anchorMax = {1, 1};
    background->AddComponent<engine::Image>()->sprite = "Sprites/bg_game";
    GameObject* board = Layer("board", canvas, {0, 250});
    board->transform()->sizeDelta = {610, 610};
    std::vector<G1Block*> blocks;
    for (int i = 0; i < 25; ++i)
        if (auto* block = MakeBlock<G1Block>("Prefabs/G00101", board)) {
            // Numbers 1 to 25 go to cells 0 to 24, and Init places the block by its cell.
            block->Init(i + 1, i);
            blocks.push_back(block);
        }
    GameObject* lives = Layer("lives", canvas, {0, -150});
    const int lifeValues[] = {-3, -2, -1, 1, 2, 3};
    for (int i = 0; i < 6; ++i)
        if (auto* tile = MakeBlock<G1BlockEvent>("Prefabs/G00105", lives)) {
            tile->Init(lifeValues[i], 0);
            // The tiles share cell 0, so they are spread out by hand, after Init.
            tile->transform()->SetLocalPosition({RowX(i, 6), 0, 0});
        }
    GameObject* g2 = Layer("g2", canvas, {0, -300});
    for (int i = 0; i < 12; ++i)
        if (auto* block = MakeBlock<G2Block>("Prefabs/G00201", g2)) {
            // 2 << i gives the powers of two from 2 to 4096, six to a row, with the second row 110
            // lower.
            block->Init(2 << i, 0);
            block->transform()->SetLocalPosition({RowX(i % 6, 6), -(i / 6) * kSpacing, 0});
        }
    // Catches blocks skipped in the loop, and guards the reads of blocks[0] and blocks[1] below.
    ASSERT_EQ(blocks.size(), 25u);
    harness.Step(3);

    display->Render();
    auto folder = std::filesystem::temp_directory_path() / "trio-screens";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(display->Screenshot(folder / "blocks.png"));
    // Neighbouring numbers are told apart by colour at a glance.
    auto centre = [](G1Block* b) { return b->transform()->position().xy(); };
    // Sampled 30 units off the centre in both directions, to hit the block's own colour and not
    // the number drawn in the middle.
    engine::Color one = display->ReadPixel(centre(blocks[0]) + engine::Vector2{30, 30});
    engine::Color two = display->ReadPixel(centre(blocks[1]) + engine::Vector2{30, 30});
    EXPECT_GT(std::abs(one.r - two.r) + std::abs(one.g - two.g) + std::abs(one.b - two.b), 0.2f);
    // The runtime outlives this test, so the scene built here is cleared from it.
    engine::Runtime::Get().Reset();
}

}  // namespace
