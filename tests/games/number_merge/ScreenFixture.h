// What the number-merge screens' tests share: the main scene loaded headless (start-up, dialog and
// toast layers), a small game list as a running game sees it, the page requests raised, and
// headless pictures written to the temp folder "trio-screens" for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/data/templates.h"
#include "engine/input/scripted_input.h"
#include "engine/render/display.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/events/GameHost.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/GM.h"
#include "tests/foundation/HeadlessPictures.h"
#include "tests/foundation/MainSceneFixture.h"

// The game list as a running game sees it.
class FakeGameHost : public GameHost {
  public:
    void HideTopBtn() override { ++hidden; }
    int hidden = 0;
};

class NumberMergeScreenTest : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        // Continues paid live in the process's memory, not in the store.
        GM::GetInstance().ResetConsumeCount();
        GlobalEventHandle::OnClickPageButtonHandle += {this, "pages", [this](const std::string& page, int) {
                                                           pages.push_back(page);
                                                       }};
    }
    void TearDown() override {
        MainSceneTest::TearDown();
        engine::Runtime::Get().Reset();
        display.reset();
    }

    // A headless display for pictures; call before the screen is made.
    void WithDisplay() {
        std::string error;
        display = OpenHeadlessDisplay(error);
        ASSERT_TRUE(display) << error;
    }
    void Shot(const std::string& name) {
        ASSERT_TRUE(display);
        display->Render();
        EXPECT_TRUE(display->Screenshot(folder / (name + ".png")));
    }
    // With the pause dialog open: presses its button, lets an interstitial that may follow run, and
    // closes whatever is left open.
    void ChooseInPause(const char* button) {
        ASSERT_TRUE(TopDialog());
        engine::ScriptedInput in;
        in.Tap(TopDialog()->Find(button)->transform()->position().xy());
        harness.Step(4);
        harness.StepSeconds(7);
        while (TopDialog()) {
            DialogManager::Instance()->Close();
            harness.Step();
        }
    }
    // The screen template made in the main scene's page area, as the game list makes it.
    engine::GameObject* MakeScreen(const std::string& path) {
        engine::GameObject* pages = engine::FindObjectOfType<engine::Canvas>()->gameObject()->Find("Pages");
        return pages ? engine::Templates::Instantiate(path, pages) : nullptr;
    }
    static engine::GameObject* TopDialog() {
        return DialogManager::Instance() ? DialogManager::Instance()->Top() : nullptr;
    }

    std::vector<std::string> pages;
    std::unique_ptr<engine::Display> display;
    std::filesystem::path folder = PicturesFolder();
};
