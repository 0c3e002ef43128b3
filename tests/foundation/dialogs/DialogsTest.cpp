/*
 * Drives the dialog stack, the toasts and the pause dialog through real frames and scripted input.
 * DialogManager holds the open dialogs and the topmost one gets the back key first; the page's own
 * back action runs only when no dialog is open. Tests hold dialogs in engine::Ref, which turns
 * false once the object is destroyed, and step a frame after a close before they check it.
 * PauseTest builds on the same fixture and records in a string which game action ran.
 */
#include <gtest/gtest.h>

#include "tests/foundation/MainSceneFixture.h"
#include "engine/core/component.h"
#include "engine/data/templates.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/graphic.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/profile/GM.h"
#include "foundation/language/Language.h"
#include "foundation/dialogs/Pause.h"
#include "foundation/dialogs/ToastManager.h"
#include "foundation/dialogs/Utils.h"

namespace {

using engine::GameObject;

class DialogsTest : public MainSceneTest {
protected:
    DialogManager& dialogs() { return *DialogManager::Instance(); }
    GameObject* MakeDialog(const char* name) {
        auto* go = GameObject::Create(name, dialogs().gameObject());
        go->transform()->sizeDelta = {400, 300};
        return go;
    }
    // One frame in which the back key is released, with a page listening.
    void PressBack() {
        engine::ScriptedInput in;
        in.Key(engine::KeyCode::Escape);
        for (int i = 0; i < 3; ++i) {
            harness.Step();
            Utils::BackListener(page, [this] { ++pageBacks; });
            Utils::BackListener(page, [this] { ++pageBacks; });  // a second listener on the same press
        }
        harness.Step();
    }
    void SetUp() override {
        MainSceneTest::SetUp();
        page = GameObject::Create("page");
    }
    GameObject* page = nullptr;
    int pageBacks = 0;
};

TEST_F(DialogsTest, DialogsStackAndTheBackKeyClosesTheTopFirst) {
    engine::Ref<GameObject> settings = MakeDialog("settings");
    engine::Ref<GameObject> language = MakeDialog("language");
    // With false as the second argument the back key may close the dialog; with true it may not.
    dialogs().show(settings.get(), false);
    dialogs().show(language.get(), false);
    EXPECT_EQ(dialogs().Top(), language.get());
    // The pop-in starts at half size and has reached full size 0.4 s later.
    EXPECT_FLOAT_EQ(language->transform()->localScale.x, 0.5f);
    harness.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(language->transform()->localScale.x, 1.0f);

    PressBack();
    EXPECT_FALSE(language);
    EXPECT_TRUE(settings);
    // The first two presses are used up by the dialogs, so the page counter stays at 0 until the
    // stack is empty.
    PressBack();
    EXPECT_FALSE(settings);
    EXPECT_EQ(pageBacks, 0);
    PressBack();
    EXPECT_EQ(pageBacks, 1);  // once per press, however many listeners
}

TEST_F(DialogsTest, ADialogThatIgnoresBackStaysAndBlocksThePageAction) {
    engine::Ref<GameObject> over = MakeDialog("gameover");
    dialogs().show(over.get(), true);
    PressBack();
    EXPECT_TRUE(over);
    EXPECT_EQ(pageBacks, 0);
    int called = 0;
    // Closing from code works even for a dialog that ignores the back key. The first call empties
    // the stack, so only its callback runs and the count stays at 1.
    dialogs().Close([&] { ++called; });
    dialogs().Close([&] { ++called; });  // empty stack: no callback
    harness.Step();
    EXPECT_FALSE(over);
    EXPECT_EQ(called, 1);
}

TEST_F(DialogsTest, AnInactivePageIgnoresTheBackKey) {
    page->SetActive(false);
    PressBack();
    EXPECT_EQ(pageBacks, 0);
}

TEST_F(DialogsTest, ClosingDuringThePopInStopsIt) {
    engine::Ref<GameObject> d = MakeDialog("quick");
    dialogs().show(d.get(), false);
    // 0.1 s is well inside the pop-in, so the dialog is destroyed while its scale is still
    // changing.
    harness.StepSeconds(0.1f);
    dialogs().Close();
    harness.Step();
    EXPECT_FALSE(d);
}

// ShowObject borrows an existing object: closing gives it back to its old parent, inactive,
// instead of destroying it. The repeated call must neither add a second stack entry nor take the
// dialog layer for the old parent. A pop-in cut short must still leave the scale at 1.
TEST_F(DialogsTest, ASceneObjectShownAsADialogGoesBackHiddenWhenClosed) {
    GameObject* holder = GameObject::Create("holder");
    engine::Ref<GameObject> panel = GameObject::Create("panel", holder);
    panel->SetActive(false);
    dialogs().ShowObject(panel.get(), false);
    dialogs().ShowObject(panel.get(), false);  // a second tap while it is open
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_NE(panel->parent(), holder);
    harness.StepSeconds(0.1f);  // closed during its pop-in
    PressBack();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parent(), holder);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(panel->transform()->localScale.x, 1.0f);
    EXPECT_FALSE(dialogs().IsShow());
    EXPECT_EQ(pageBacks, 0);
}

TEST_F(DialogsTest, ToastsStackNewestLowestAndFadeAfterTwoAndAHalfSeconds) {
    ToastManager::Show("first", false);
    harness.StepSeconds(0.2f);
    ToastManager::Show("TXT_NO_50014", true);
    ToastManager::Show("third", false);
    harness.StepSeconds(0.3f);
    // This is a reference to the live list, so its size drops below when a toast expires. Index 0
    // is the newest toast and sits lowest, one step up; the oldest is at three steps.
    const auto& list = ToastManager::GetInstance()->List();
    ASSERT_EQ(list.size(), 3u);
    float step = list[0]->Height() + 10;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(list[i]->transform()->localPosition().y, step * (i + 1), 0.01f) << i;
    // The true argument marks the text as an id to look up in the current language; false shows it
    // as written.
    EXPECT_EQ(list[1]->text->text, Language::GetText("TXT_NO_50014"));
    EXPECT_EQ(list[2]->text->text, "first");
    // The two later toasts are only 2.4 s old at this point and stay.
    harness.StepSeconds(2.1f);  // the first has lived 2.6 s
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(list[1]->transform()->localPosition().y, step * 2, 0.01f);  // the others do not move down
}

class PauseTest : public DialogsTest {
protected:
    // The callbacks are passed in the order home, restart, continue, and each adds its own word to
    // the log.
    Pause* Open(int score) {
        return Utils::ShowPause(score, [this] { log += "home;"; }, [this] { log += "restart;"; },
                                [this] { log += "continue;"; });
    }
    std::string log;
};

TEST_F(PauseTest, ScoreText) {
    struct Case {
        int score;
        const char* text;
    } cases[] = {{999, "999"}, {1000, "1,000"}, {123456, "123,456"}};
    for (const Case& c : cases) {
        Pause* pause = Open(c.score);
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->m_lb_score_value->text, c.text);
        dialogs().Close();
    }
}

TEST_F(PauseTest, ButtonsCloseTheDialogAndRunTheGameAction) {
    AdNetwork::SetAvailable(false);  // restart/continue then go on at once
    struct Case {
        const char* button;
        const char* want;
    } cases[] = {{"home", "home;"}, {"restart", "restart;"}, {"continue", "continue;"}};
    for (const Case& c : cases) {
        log.clear();
        engine::Ref<Pause> pause = Open(120);
        // Lets the pop-in finish, so the button is at its final size and place when it is tapped.
        harness.StepSeconds(0.4f);
        engine::ScriptedInput in;
        in.Tap(std::string("Canvas/DialogLayer/mask/pause/") + c.button);
        harness.Step(4);
        EXPECT_EQ(log, c.want) << c.button;
        EXPECT_FALSE(pause) << c.button;
        EXPECT_FALSE(dialogs().IsShow());
    }
}

TEST_F(PauseTest, TheBackKeyClosesItWithoutAnyAction) {
    engine::Ref<Pause> pause = Open(5);
    PressBack();
    EXPECT_FALSE(pause);
    EXPECT_EQ(log, "");
}

TEST_F(PauseTest, RestartWithAnAdClosesThePauseNotTheAd) {
    engine::Ref<Pause> pause = Open(5);
    // A restart may or may not bring up an ad, so this retries up to 200 times. A log holding
    // "restart;" means that no ad came: it is cleared and a new pause opened. A log still empty
    // after the frame means that the ad is holding the action back.
    for (int tries = 0; tries < 200 && log.empty(); ++tries) {
        if (!pause) pause = Open(5);
        pause->OnClickRefresh();
        harness.Step();
        if (log.empty()) break;  // an ad is up
        log.clear();
    }
    harness.Step();
    EXPECT_FALSE(pause);
    ASSERT_TRUE(dialogs().IsShow());  // the ad overlay
    EXPECT_EQ(dialogs().Top()->name, "ADSimulator");
    // The action runs once the ad has ended, and the ad takes itself off the dialog stack.
    harness.StepSeconds(5.5f);
    EXPECT_EQ(log, "restart;");
    EXPECT_FALSE(dialogs().IsShow());
}

}  // namespace
