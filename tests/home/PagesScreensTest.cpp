// Headless pictures of the home pages and their dialogs in English, Russian and Chinese, and in the
// second skin, written to the temp folder for a person to look at.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/data/store.h"
#include "foundation/dialogs/Utils.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "foundation/progress/AchiveData.h"
#include "foundation/progress/TaskData.h"
#include "tests/foundation/HeadlessPictures.h"
#include "tests/home/PagesFixture.h"

namespace {

// Adds a headless display to the page tests so that frames can be saved as pictures. Apart from
// two pixel checks in the skin test, how a picture looks is left to the viewer.
class PagesScreensTest : public PagesTest {
protected:
    void SetUp() override {
        std::string error;
        // The display has to be open before the home scene loads. If it fails, the assertion
        // leaves SetUp and gtest skips the test body.
        ASSERT_TRUE(pictures.Open(error)) << error;
        PagesTest::SetUp();
        // Some progress, so rows show every status.
        AchiveData::GetInstance().Add(2, 180, true);
        AchiveData::GetInstance().Add(3, 9, false);
        // Task 100101 is claimable at 60, 100102 is partly done at 12, and 100105 is finished as
        // well, for a claimed row.
        TaskData::GetInstance().Add(100101, 60, true);
        TaskData::GetInstance().Add(100102, 12, true);
        TaskData::GetInstance().Add(100105, 2, true);
        TaskData::GetInstance().Finish(100105);
    }
    void TearDown() override {
        PagesTest::TearDown();
        // The runtime is reset while the display still exists, so engine objects are gone before
        // the display they were drawn on.
        engine::Runtime::Get().Reset();
        pictures.display.reset();
    }
    void Shot(const std::string& name) { pictures.Shot(name); }
    HeadlessPictures pictures;
};

// Pairs each language code with the suffix its pictures carry in their names.
const struct LanguageShot {
    int code;
    const char* suffix;
} kLanguages[] = {{Language::kEnglish, "en"}, {Language::kRussian, "ru"}, {Language::kChineseSimplified, "zh"}};

TEST_F(PagesScreensTest, EveryPageInThreeLanguages) {
    for (const char* key : {"achive", "task", "skin", "shop", "setting"}) {
        OpenPage(key);
        for (const LanguageShot& l : kLanguages) {
            // The language changes while the page is open, so the pictures also show whether
            // visible texts follow the change.
            Language::GetInstance().Set(l.code);
            harness.StepSeconds(0.6f);
            Shot(std::string("page_") + key + "_" + l.suffix);
        }
    }
}

TEST_F(PagesScreensTest, DialogsInThreeLanguages) {
    OpenPage("skin");
    for (const LanguageShot& l : kLanguages) {
        Language::GetInstance().Set(l.code);
        input.Tap(PagePath("skin", "skins/skin2"));
        harness.StepSeconds(0.6f);
        Shot(std::string("dialog_skinBuy_") + l.suffix);
        DialogManager::Instance()->Close();
        harness.Step();  // the mask goes at the end of the frame

        Tap("home/status/settings", 0.5f);
        Shot(std::string("dialog_setting_") + l.suffix);
        // The language dialog opens on top of the settings dialog, which is why two Close calls
        // follow.
        TapObject(TopDialog()->Find("language/control"));
        harness.StepSeconds(0.5f);
        Shot(std::string("dialog_language_") + l.suffix);
        DialogManager::Instance()->Close();
        DialogManager::Instance()->Close();
        harness.Step();
    }
}

TEST_F(PagesScreensTest, TheSecondSkin) {
    // The skin is recorded first and then selected; the step lets the loaded home screen take it
    // on before the picture.
    GM::GetInstance().SetSkinData(2, 0);
    GM::GetInstance().SetLocalSkinID(2);
    harness.Step();
    Shot("skin2_home");
    // Makes the test fail by itself when the bright background is missing, without a person
    // looking at the picture.
    EXPECT_GT(pictures.display->ReadPixel({30, 900}).r, 0.85f);  // the daylight background
    for (const char* key : {"achive", "task", "skin", "shop"}) {
        OpenPage(key);
        harness.StepSeconds(0.6f);
        Shot(std::string("skin2_page_") + key);
    }
    Tap("home/status/settings", 0.5f);
    Shot("skin2_dialog_setting");
    DialogManager::Instance()->Close();
    harness.Step();
    engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_01, 1);  // past the first-run guides
    engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_0102, 1);
    engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_02, 1);
    // The shop page is still open, and the game cards are on the main page.
    home()->onClickBottom("main");
    harness.StepSeconds(0.6f);
    Tap("home/panel_content/gamelist/list/view/content/game1/card/play", 0.6f);
    Shot("skin2_game1");
    // Opened directly with a fixed number and empty arguments, so the picture does not depend on
    // how the game went.
    Utils::ShowPause(1234, {}, {}, {});
    harness.StepSeconds(0.5f);
    Shot("skin2_pause");
    DialogManager::Instance()->Close();
    harness.Step();
    // Starting game 2 by call avoids going back to the list and swiping to its card.
    list()->OnClickStartGame(2);
    harness.StepSeconds(0.6f);
    Shot("skin2_game2");
    EXPECT_GT(pictures.display->ReadPixel({560, 1090}).b, 0.5f);  // the cover above the board, not a near-black tint
    // The events lead from the running game to the menu of game 3, then to its board at level
    // 30001.
    GlobalEventHandle::EmitClickPageButtonHandle("G003", 0);
    harness.StepSeconds(0.6f);
    Shot("skin2_game3_menu");
    GlobalEventHandle::EmitClickPageButtonHandle("Game03", 30001);
    harness.StepSeconds(0.6f);
    Shot("skin2_game3");
}

}  // namespace
