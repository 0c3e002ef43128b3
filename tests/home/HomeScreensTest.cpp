// Headless pictures of the home screen, its pages and dialogs in a few display languages, written to
// the temp folder for a person to look at, with a few pixels checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/data/store.h"
#include "engine/render/display.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/profile/Constant.h"
#include "home/ActivityPage.h"
#include "home/ConfirmDialog.h"
#include "tests/home/HomeFixture.h"

namespace {

class HomeScreensTest : public HomeTest {
protected:
    void SetUp() override {
        std::string error;
        engine::Display::Options options;
        options.headless = true;
        options.width = 450;
        options.height = 800;
        display = engine::Display::Open(options, error);
        ASSERT_TRUE(display) << error;
        HomeTest::SetUp();
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        HomeTest::TearDown();
        engine::Runtime::Get().Reset();
        display.reset();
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
    void Shot(const std::string& name) {
        display->Render();
        EXPECT_TRUE(display->Screenshot(folder / ("home_" + name + ".png")));
    }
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
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "trio-screens";
    std::unique_ptr<engine::Display> display;
};

TEST_F(HomeScreensTest, TheHomePageAndItsCards) {
    InEachLanguage([&](const std::string& tag) { Shot("main_" + tag); });
    engine::Color card = display->ReadPixel({140, 700});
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

}  // namespace
