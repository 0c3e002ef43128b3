// Headless pictures of the home pages and their dialogs in English, Russian and Chinese, and in the
// second skin, written to the temp folder for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/render/display.h"
#include "foundation/profile/GM.h"
#include "foundation/progress/AchiveData.h"
#include "foundation/progress/TaskData.h"
#include "tests/home/PagesFixture.h"

namespace {

class PagesScreensTest : public PagesTest {
protected:
    void SetUp() override {
        std::string error;
        engine::Display::Options options;
        options.headless = true;
        options.width = 450;
        options.height = 800;
        display = engine::Display::Open(options, error);
        ASSERT_TRUE(display) << error;
        PagesTest::SetUp();
        std::filesystem::create_directories(folder);
        // Some progress, so rows show every status.
        AchiveData::GetInstance().Add(2, 180, true);
        AchiveData::GetInstance().Add(3, 9, false);
        TaskData::GetInstance().Add(100101, 60, true);
        TaskData::GetInstance().Add(100102, 12, true);
        TaskData::GetInstance().Add(100105, 2, true);
        TaskData::GetInstance().Finish(100105);
    }
    void TearDown() override {
        PagesTest::TearDown();
        engine::Runtime::Get().Reset();
        display.reset();
    }
    void Shot(const std::string& name) {
        display->Render();
        EXPECT_TRUE(display->Screenshot(folder / (name + ".png")));
    }
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "trio-screens";
    std::unique_ptr<engine::Display> display;
};

const struct Shown {
    int code;
    const char* suffix;
} kLanguages[] = {{Language::kEnglish, "en"}, {Language::kRussian, "ru"}, {Language::kChineseSimplified, "zh"}};

TEST_F(PagesScreensTest, EveryPageInThreeLanguages) {
    for (const char* key : {"achive", "task", "skin", "shop", "setting"}) {
        engine::GameObject* page = OpenPage(key);
        for (const Shown& l : kLanguages) {
            Language::GetInstance().Set(l.code);
            harness.StepSeconds(0.6f);
            Shot(std::string("page_") + key + "_" + l.suffix);
        }
        engine::Destroy(page);
        harness.Step();
    }
}

TEST_F(PagesScreensTest, DialogsInThreeLanguages) {
    for (const Shown& l : kLanguages) {
        Language::GetInstance().Set(l.code);
        engine::GameObject* skin = OpenPage("skin");
        input.Tap(PagePath("skin", "skins/skin2"));
        harness.StepSeconds(0.6f);
        Shot(std::string("dialog_skinBuy_") + l.suffix);
        DialogManager::Instance()->Close();
        engine::Destroy(skin);

        DialogManager::ShowTemplate("Prefabs/setting", false);
        harness.StepSeconds(0.5f);
        Shot(std::string("dialog_setting_") + l.suffix);
        DialogManager::ShowTemplate("Prefabs/setting_language", false);
        harness.StepSeconds(0.5f);
        Shot(std::string("dialog_language_") + l.suffix);
        DialogManager::Instance()->Close();
        DialogManager::Instance()->Close();
        harness.Step();
    }
}

TEST_F(PagesScreensTest, TheSecondSkin) {
    GM::GetInstance().SetSkinData(2, 0);
    GM::GetInstance().SetLocalSkinID(2);
    for (const char* key : {"achive", "task", "skin", "shop"}) {
        engine::GameObject* page = OpenPage(key);
        harness.StepSeconds(0.6f);
        Shot(std::string("skin2_page_") + key);
        engine::Destroy(page);
        harness.Step();
    }
    DialogManager::ShowTemplate("Prefabs/setting", false);
    harness.StepSeconds(0.5f);
    Shot("skin2_dialog_setting");
}

}  // namespace
