// Headless pictures of the foundation's screens, written to the temp folder for a person to look at,
// with a few pixels checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/foundation/MainSceneFixture.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/render/display.h"
#include "engine/ui/graphic.h"
#include "foundation/ads/ADSimulator.h"
#include "foundation/ads/AdsManager.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/dialogs/Pause.h"
#include "foundation/language/Language.h"
#include "foundation/dialogs/Utils.h"

namespace {

using engine::Color;

// Runs the main scene on a 360 by 640 headless display. The points passed to ReadPixel lie in a
// larger space than that window: x goes up to 480 and y up to 968.
class ScreensTest : public MainSceneTest {
protected:
    void SetUp() override {
        std::string error;
        engine::Display::Options options;
        options.headless = true;
        options.width = 360;
        options.height = 640;
        // The display is opened before the scene is built. If it fails, the assertion leaves SetUp
        // and the test body is skipped, though TearDown still runs.
        display = engine::Display::Open(options, error);
        ASSERT_TRUE(display) << error;
        MainSceneTest::SetUp();
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // Undoes SetUp in reverse, so the scene and the runtime are taken down while the display
        // still exists.
        MainSceneTest::TearDown();
        engine::Runtime::Get().Reset();
        display.reset();
    }
    // A few rows of tiles standing in for a game board under the dialogs.
    void Board() {
        auto* pages = engine::GameObject::Create("board", engine::FindObjectOfType<engine::Canvas>()->gameObject());
        const Color colors[] = {Color::FromBytes(0x2E, 0xC4, 0xB6), Color::FromBytes(0xFF, 0x6B, 0x6B),
                                Color::FromBytes(0xFF, 0xD1, 0x66), Color::FromBytes(0x8E, 0x7D, 0xBE)};
        // Fills a 5 by 5 grid, column from i % 5 and row from i / 5, centred on the parent. Tile
        // 13 is in column 3, row 2, at (120, 0). Tiles are 110 wide at a spacing of 120, which
        // leaves a gap of 10. The colour index (i * 7) % 4 gives tiles next to or above each other
        // different colours.
        for (int i = 0; i < 25; ++i) {
            auto* tile = engine::GameObject::Create("tile", pages);
            tile->transform()->anchoredPosition = {(i % 5) * 120.f - 240, (i / 5) * 120.f - 240};
            tile->transform()->sizeDelta = {110, 110};
            auto* image = tile->AddComponent<engine::Image>();
            image->sprite = "Sprites/block_tile";
            image->color = colors[(i * 7) % 4];
        }
        pages->SetSiblingIndex(1);  // over the background, under the dialogs
        pages->transform()->anchoredPosition = {0, -330};  // the lower rows show below a dialog
    }
    // Renders before saving; the pixel checks that follow a call read this same frame.
    void Shot(const std::string& name) {
        display->Render();
        EXPECT_TRUE(display->Screenshot(folder / (name + ".png")));
    }
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "trio-screens";
    std::unique_ptr<engine::Display> display;
};

TEST_F(ScreensTest, PauseDialogOverABoard) {
    Board();
    Utils::ShowPause(12345, {}, {}, {});
    // Long enough for the pop-in to end, so the sampled point lies on the full-size panel.
    harness.StepSeconds(0.5f);
    Shot("pause");
    Color panel = display->ReadPixel({120, 700});
    EXPECT_GT(panel.r, 0.9f);  // the cream panel, not the dimmed board
    EXPECT_GT(panel.g, 0.9f);
}

TEST_F(ScreensTest, AdOverlay) {
    Board();
    ASSERT_TRUE(ADSimulator::Present(true, 1));
    harness.StepSeconds(1.5f);
    Shot("ad_overlay");
    ADSimulator* ad = DialogManager::Instance()->Top()->GetComponent<ADSimulator>();
    // The countdown shows whole seconds: 1.5 s into the ad it reads 4.
    EXPECT_EQ(ad->m_timer->text, "4");
}

TEST_F(ScreensTest, PauseInEveryDisplayLanguage) {
    struct Shown {
        int code;
        std::string title;
        uint64_t pixels;  // a hash of the ribbon's title band
    };
    std::vector<Shown> shown;
    for (int code : {10, 40, 22, 30, 20, 28}) {
        // The language is set before the dialog opens, so the dialog is built with the new texts.
        Language::GetInstance().Set(code);
        Utils::ShowPause(999, {}, {}, {});
        harness.StepSeconds(0.5f);
        Shot("pause_" + std::to_string(code));
        Pause* pause = DialogManager::Instance()->Top()->GetComponent<Pause>();
        ASSERT_NE(pause, nullptr);
        auto* title = pause->m_lb_title->GetComponent<engine::Text>();
        ASSERT_NE(title, nullptr);
        // A text id without a row comes back as "ERROR NO" and the id, so this finds titles
        // missing from the table.
        EXPECT_EQ(title->text.find("ERROR NO"), std::string::npos) << code;
        Shown s{code, title->text, 1469598103934665603ull};
        // Samples 121 points on each of three lines through the title. Each colour is packed into
        // one number of at most 16777215, then mixed in by XOR and multiply, so the position of a
        // colour counts as well as its value.
        for (float y : {952.f, 960.f, 968.f})
            for (float x = 240; x <= 480; x += 2) {
                Color c = display->ReadPixel({x, y});
                s.pixels = (s.pixels ^ static_cast<uint64_t>(c.r * 255 + c.g * 255 * 256 + c.b * 255 * 65536)) * 1099511628211ull;
            }
        shown.push_back(std::move(s));
        // Closes this pause so that Top() finds the next language's dialog on the next round.
        DialogManager::Instance()->Close();
        harness.Step();
    }
    Language::GetInstance().Set(10);
    // Each language draws its own title: two languages with different titles never look alike.
    for (size_t i = 0; i < shown.size(); ++i) {
        // Compares each pair once. Equal titles may be drawn alike and are skipped; different
        // titles with equal hashes would mean that the glyphs were not really drawn.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            if (shown[i].title == shown[j].title) continue;
            EXPECT_NE(shown[i].pixels, shown[j].pixels) << shown[i].code << " and " << shown[j].code;
        }
    }
}

}  // namespace
