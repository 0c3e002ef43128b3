// Headless pictures of the game-3 screens, written to the temp folder for a person to look at, with
// a few pixels checked.
#include <filesystem>

#include "BoardScreenTest.h"
#include "engine/core/runtime.h"
#include "engine/render/display.h"
#include "engine/ui/grid_layout_group.h"
#include "foundation/language/Language.h"
#include "games/line_connect/menu/Game3Manager.h"

namespace {

class BoardPicturesTest : public BoardScreenTest {
protected:
    void SetUp() override {
        std::string error;
        engine::Display::Options options;
        options.headless = true;
        options.width = 540;
        options.height = 960;
        display = engine::Display::Open(options, error);
        ASSERT_TRUE(display) << error;
        BoardScreenTest::SetUp();
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        Language::GetInstance().Set(Language::kEnglish);
        BoardScreenTest::TearDown();
        engine::Runtime::Get().Reset();
        display.reset();
    }
    void Shot(const std::string& name) {
        display->Render();
        EXPECT_TRUE(display->Screenshot(folder / (name + ".png")));
    }
    // A few lines of a level, half its colours drawn and one line left open.
    void HalfDrawn() {
        const int colors = model->Map_config().Target;
        for (int color = 1; color <= colors / 2; ++color) Draw(Solution(color));
        std::vector<int> open = Solution(colors / 2 + 1);
        open.resize(open.size() / 2 + 1);
        Draw(open);
    }
    engine::Color PixelAt(int cell) { return display->ReadPixel(At(cell)); }

    std::filesystem::path folder = std::filesystem::temp_directory_path() / "trio-screens";
    std::unique_ptr<engine::Display> display;
};

TEST_F(BoardPicturesTest, FiveByFiveMidGame) {
    ASSERT_TRUE(Start(FirstLevelOfSize(5)));
    HalfDrawn();
    Shot("g3_board_5x5");
    // The first line is red over reddened cells; an empty cell stays dark.
    EXPECT_GT(PixelAt(Solution(1)[2]).r, 0.8f);
    EXPECT_LT(PixelAt(Solution(model->Map_config().Target)[1]).r, 0.3f);
}

TEST_F(BoardPicturesTest, TenByTenMidGame) {
    ASSERT_TRUE(Start(FirstLevelOfSize(10)));
    HalfDrawn();
    Shot("g3_board_10x10");
}

TEST_F(BoardPicturesTest, GuideLevelWithItsFinger) {
    ASSERT_TRUE(Start(30001));
    Draw(kGuideStrokes[0]);
    harness.StepSeconds(0.5f);
    Shot("g3_guide");
}

TEST_F(BoardPicturesTest, SecondSkin) {
    GM::GetInstance().SetLocalSkinID(2);
    ASSERT_TRUE(Start(FirstLevelOfSize(7)));
    HalfDrawn();
    Shot("g3_board_skin2");
    GM::GetInstance().SetLocalSkinID(1);
}

TEST_F(BoardPicturesTest, WinDialogInLongTextLanguages) {
    for (int code : {Language::kEnglish, Language::kRussian, Language::kJapanese}) {
        Language::GetInstance().Set(code);
        ASSERT_TRUE(Start(30002));
        for (int color = 1; color <= model->Map_config().Target; ++color) Draw(Solution(color));
        harness.StepSeconds(2.f);
        ASSERT_NE(WinDialog(), nullptr);
        Shot("g3_win_" + std::to_string(code));
        DialogManager::Instance()->Close();
        harness.Step();
    }
}

// The menu goes on at once when shown, so the picture is taken in the frame it is shown, with its
// card list revealed to look at the cards.
TEST_F(BoardPicturesTest, MenuPageWithItsCards) {
    GM::GetInstance().SaveG003ScoreRecord(301, 30050);
    GM::GetInstance().SaveG003ScoreRecord(302, 30063);
    for (int code : {Language::kEnglish, Language::kRussian}) {
        Language::GetInstance().Set(code);
        engine::GameObject* page = engine::Templates::Instantiate("Prefabs/G003", Root("Canvas")->Find("pages"));
        harness.Step(2);
        ASSERT_FALSE(page->activeSelf());
        screen->SetActive(false);
        page->Find("ScrollViewLv")->SetActive(true);
        page->SetActive(true);
        harness.Step();
        page->SetActive(false);
        page->SetActive(true);
        page->Find("ScrollViewLv/gamebox_LV")->GetComponent<engine::GridLayoutGroup>()->Layout();
        Shot("g3_menu_" + std::to_string(code));
        engine::DestroyImmediate(page);
        screen->SetActive(true);
    }
}

}  // namespace
