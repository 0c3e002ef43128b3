/*
 * Checks the free-video button from tap to countdown. The prefab is placed on the main scene's
 * canvas, a tap on its icon opens the ad overlay, and once that has run out the label counts down
 * and the icon rests until the video is ready again. The countdown follows the harness clock and
 * is seen after a Step, while the icon's animation is moved along by stepped seconds.
 */
#include <gtest/gtest.h>

#include "tests/foundation/MainSceneFixture.h"
#include "engine/core/component.h"
#include "engine/data/templates.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/graphic.h"
#include "foundation/ads/ADSimulator.h"
#include "foundation/ads/AdsManager.h"
#include "foundation/ads/FreeGemVideoButton.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/language/Language.h"
#include "foundation/profile/GM.h"

namespace {

class FreeGemVideoButtonTest : public MainSceneTest {
protected:
    void SetUp() override {
        // The base loads the main scene, so it must run before the canvas can be found in it.
        MainSceneTest::SetUp();
        canvas = engine::FindObjectOfType<engine::Canvas>()->gameObject();
        root = engine::Templates::Instantiate("Prefabs/video_button", canvas);
        ASSERT_NE(root, nullptr);
        button = root->GetComponent<FreeGemVideoButton>();
        harness.Step();
    }
    std::string Label() const { return root->Find("timer")->GetComponent<engine::Text>()->text; }
    engine::Transform* Icon() const { return root->Find("icon")->transform(); }
    // Taps the button and lets the desktop ad run to its end.
    void WatchVideo() {
        input.Tap("Canvas/video_button/icon");
        harness.Step(3);
        // Makes sure the tap really opened a dialog before waiting for it. A failure here leaves
        // only this helper, and the calling test runs on.
        ASSERT_NE(DialogManager::Instance()->Top(), nullptr);
        harness.StepSeconds(5.5f);
    }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* root = nullptr;
    FreeGemVideoButton* button = nullptr;
    engine::ScriptedInput input;
};

TEST_F(FreeGemVideoButtonTest, ReadyShowsFreeAndCallsAttentionAWatchedVideoCountsDown) {
    ASSERT_TRUE(AdsManager::GetInstance().IsWatch());
    EXPECT_EQ(Label(), Language::GetText("TXT_NO_50037"));
    EXPECT_TRUE(button->IsTipPlaying());

    int gems = GM::GetInstance().Diamond();
    WatchVideo();
    EXPECT_EQ(GM::GetInstance().Diamond(), gems + 5);
    harness.clock().Advance(1);
    harness.Step();
    EXPECT_EQ(Label(), "09:59");
    EXPECT_FALSE(button->IsTipPlaying());
    // Exact values, because stopping the animation must put the icon back to rest and not leave it
    // partly grown or tilted.
    EXPECT_EQ(Icon()->localScale.x, 1.f);
    EXPECT_EQ(Icon()->localEulerAngles.z, 0.f);

    harness.clock().Advance(600);
    harness.Step();
    EXPECT_EQ(Label(), Language::GetText("TXT_NO_50037"));
    EXPECT_TRUE(button->IsTipPlaying());
}

TEST_F(FreeGemVideoButtonTest, AttentionLoopGrowsThenShakesAndStartsAgain) {
    // Starts the loop afresh, so the times below count from its beginning: 1.0 s is the largest
    // size, and 2.2 s is full size again with the shake under way.
    button->PlayAdsTipAni();
    harness.StepSeconds(1.0f);
    EXPECT_NEAR(Icon()->localScale.x, 1.2f, 0.02f);
    harness.StepSeconds(1.2f);
    EXPECT_NEAR(Icon()->localScale.x, 1.0f, 0.02f);
    EXPECT_NEAR(Icon()->localEulerAngles.z, 20.f, 1.5f);
    harness.StepSeconds(0.6f);  // the shake is over: the loop is 2.7 s long
    EXPECT_NEAR(Icon()->localEulerAngles.z, 0.f, 0.5f);
    harness.StepSeconds(1.0f);
    // 3.8 s in all is 1.1 s into the second round, when the icon is large again.
    EXPECT_GT(Icon()->localScale.x, 1.1f);
}

TEST_F(FreeGemVideoButtonTest, FollowsTheCountdownOnlyWhileItsAreaIsShown) {
    auto* area = engine::GameObject::Create("area", canvas);
    button->m_followWhile = area;
    // The area is hidden before the video is watched, so the label keeps its old text while the
    // cooldown already runs.
    area->SetActive(false);
    WatchVideo();
    harness.clock().Advance(1);
    harness.Step();
    EXPECT_EQ(Label(), Language::GetText("TXT_NO_50037"));  // not followed
    // The clock is not moved again, so the label has to catch up with the same 09:59 it did not
    // show before.
    area->SetActive(true);
    harness.Step();
    EXPECT_EQ(Label(), "09:59");
}

TEST_F(FreeGemVideoButtonTest, ADestroyedButtonLeavesTheBus) {
    size_t before = GlobalEventHandle::AdsHandle.size();
    engine::Destroy(root);
    harness.Step();
    // Other listeners may be on the bus, so the size is compared with the one before. The step in
    // between lets the destruction take effect.
    EXPECT_EQ(GlobalEventHandle::AdsHandle.size(), before - 1);
}

}  // namespace
