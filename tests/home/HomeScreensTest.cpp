// Headless pictures of the home screen, its pages and dialogs in a few display languages, written to
// the temp folder for a person to look at, with a few pixels checked.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/data/store.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/profile/Constant.h"
#include "games/line_connect/view/G3BoardManager.h"
#include "home/ActivityPage.h"
#include "home/ConfirmDialog.h"
#include "tests/foundation/HeadlessPictures.h"
#include "tests/home/HomeFixture.h"

namespace {

class HomeScreensTest : public HomeTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(pictures.Open(error)) << error;
        HomeTest::SetUp();
    }
    void TearDown() override {
        HomeTest::TearDown();
        engine::Runtime::Get().Reset();
        pictures.display.reset();
    }
    // A player on the third day in a row with some gems, a level and records.
    void Prepare() override {
        engine::PlayerPrefs::SetString(Constant::LOCAL_DATA_INITTIME, "2026-03-01");
        engine::PlayerPrefs::SetInt(Constant::LOCAL_SERIALLOGIN, 2);
        engine::PlayerPrefs::SetString(Constant::LOCAL_SIGNINDATA, "0,0,0,0,0,0,0");
        engine::PlayerPrefs::SetString(Constant::LOCAL_LASTLOGIN, "2026-03-14");
        engine::PlayerPrefs::SetInt(Constant::LOCAL_DATA_DIAMOND, 1250);
        engine::PlayerPrefs::SetInt(Constant::LOCAL_DATA_LEVEL, 7);
        engine::PlayerPrefs::SetInt(Constant::LOCAL_DATA_EXP, 40);
        engine::PlayerPrefs::SetString(Constant::LOCAL_RECORD_SCORE, "4210,0,30012");
        engine::PlayerPrefs::SetInt(Constant::LOCAL_FIRSTGAME, 1);
    }
    void Shot(const std::string& name) { pictures.Shot("home_" + name); }
    void InEachLanguage(const std::function<void(const std::string&)>& picture) {
        for (auto [code, tag] : {std::pair{Language::kEnglish, "en"}, {Language::kRussian, "ru"}, {Language::kJapanese, "ja"}}) {
            Language::GetInstance().Set(code);
            harness.Step();
            picture(tag);
        }
        Language::GetInstance().Set(Language::kEnglish);
    }
    void CloseDialog() {
        DialogManager::Instance()->Close();
        harness.Step(2);
    }
    HeadlessPictures pictures;
};

TEST_F(HomeScreensTest, TheHomePageAndItsCards) {
    InEachLanguage([&](const std::string& tag) { Shot("main_" + tag); });
    engine::Color card = pictures.display->ReadPixel({140, 700});
    EXPECT_GT(card.r, 0.9f);  // the cream card of game 1, not the background
    input.Press({360, 700}).DragTo({660, 700}, 6).Release();
    harness.Step(8);
    harness.StepSeconds(1.5f);
    Shot("card_game2");
    input.Press({360, 700}).DragTo({60, 700}, 6).Release();
    harness.Step(8);
    harness.StepSeconds(1.5f);
    input.Press({360, 700}).DragTo({60, 700}, 6).Release();
    harness.Step(8);
    harness.StepSeconds(1.5f);
    Shot("card_game3");
}

TEST_F(HomeScreensTest, TheSignInPageAndItsDialog) {
    Tap("home/buttons/activity", 0.3f);
    InEachLanguage([&](const std::string& tag) {
        Shot("activity_" + tag);
        Tap("home/panel_content/activity/panel/days/day3", 0.5f);
        Shot("activity_dialog_" + tag);
        CloseDialog();
    });
}

TEST_F(HomeScreensTest, TheDataClearingQuestionAndTheSubscriptionDialog) {
    InEachLanguage([&](const std::string& tag) {
        Tap("home/panel_content/gamelist/list/links/reset", 0.5f);
        Shot("confirm_" + tag);
        CloseDialog();
        home()->ShowSubscriptionAwards(3, 50);
        harness.StepSeconds(0.5f);
        Shot("subscription_" + tag);
        CloseDialog();
    });
}

TEST_F(HomeScreensTest, AGameOverTheHomeWithTheTopButtonsAndThePropsPanel) {
    engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_01, 1);
    Tap("home/panel_content/gamelist/list/view/content/game1/card/play", 0.6f);
    Shot("game_running");
    GlobalEventHandle::EmitDoUseProps(false, {});
    harness.StepSeconds(0.2f);
    Shot("props_panel");
}

// Game 1's own screen and tutorial, as the shipped assets have them, inside the home screen.
class ShippedGameScreensTest : public HomeScreensTest {
protected:
    bool UseStandIns() const override { return false; }
};

TEST_F(ShippedGameScreensTest, GameOneAndItsTutorialFitUnderTheStatusBar) {
    Tap("home/panel_content/gamelist/list/view/content/game1/card/play", 0.6f);
    ASSERT_EQ(home()->CurBtnType(), "G00103");
    Shot("game1_tutorial");
    Tap("home/panel_content/G00103/btn_skip", 1.0f);
    Shot("game1_running");
    EXPECT_EQ(GM::GetInstance().GameId(), 1);
}

// Game 3 as a player meets it: its card opens the level menu, which goes on at the first level;
// the guide level is drawn with the pointer and its win dialog leads on to the second.
TEST_F(ShippedGameScreensTest, GameThreeFromItsCardToTheSecondLevel) {
    input.Press({360, 700}).DragTo({60, 700}, 6).Release();
    harness.Step(8);
    harness.StepSeconds(1.5f);
    Tap("home/panel_content/gamelist/list/view/content/game3/card/play", 0.6f);
    G3BoardManager* board = engine::FindObjectOfType<G3BoardManager>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->Model()->CheckPoint(), 30001);
    EXPECT_EQ(GM::GetInstance().GameId(), 3);
    Shot("game3_guide");
    const std::vector<std::vector<int>> strokes = {
        {19, 24, 23, 22, 21, 20, 15}, {16, 11, 6, 7, 8}, {13, 14, 9, 4, 3, 2, 1, 0, 5, 10}, {12, 17, 18}};
    for (const auto& stroke : strokes) {
        input.Press(board->Maps()[stroke.front()]->transform()->position().xy());
        for (size_t i = 1; i < stroke.size(); ++i) input.DragTo(board->Maps()[stroke[i]]->transform()->position().xy());
        input.Release();
        harness.Step(static_cast<int>(stroke.size()) + 2);
    }
    harness.StepSeconds(2);
    Shot("game3_win");
    Tap("DialogLayer/mask/G00303/next", 0.6f);
    EXPECT_EQ(board->Model()->CheckPoint(), 30002);
    EXPECT_FALSE(DialogManager::Instance()->IsShow());
    Shot("game3_level2");
}

}  // namespace
