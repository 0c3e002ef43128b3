// Headless pictures of the demo scene, written to the temp folder for a person to look at, with a
// few pixels checked.
#include "DemoFixture.h"
#include "accounts/AppManager.h"
#include "arena3d/demo/AwardableController.h"

namespace demo_test {
namespace {

// Opens the display before any scene is entered, so each test can take pictures and read pixels at
// once. The base destructor resets the runtime first and only then drops the display.
class DemoPicturesTest : public DemoTest {
protected:
    void SetUp() override { OpenDisplay(); }
};

TEST_F(DemoPicturesTest, TheSceneAsItStarts) {
    GameObject* wallet = GameObject::Create("wallet");
    // The wallet exists before the scene is loaded, so it has to survive the load for the label to
    // find its user.
    engine::DontDestroyOnLoad(wallet);
    wallet->AddComponent<AppManager>()->SetCurrentUser(MoralisUser{"ann", kWalletAddress});
    EnterDemo();
    h.Step(10);
    Shot("demo_start");
    engine::Color orcSkin = display->ReadPixel(ScreenOf(PositionOf(orc()) + glm::vec3(0, 1.2f, 0)));
    EXPECT_GT(orcSkin.g, orcSkin.r) << "the orc's green body";
}

TEST_F(DemoPicturesTest, TheFallenOrcAndTheOpenChest) {
    EnterDemo();
    ScriptedInput input;
    StandBefore(orc(), 1.2f);
    // One wound a swing: 25 swings use up the orc's 25 health.
    for (int hit = 0; hit < 25; ++hit) Swing(input);
    StandBefore(chest(), 1.0f);
    for (int hit = 0; hit < 3; ++hit) Swing(input);
    ASSERT_EQ(orc()->currentHealth, 0);
    ASSERT_TRUE(chest()->open);
    StepBackBeforeBoth();
    Shot("demo_orc_and_open_chest");
    // Aims at the treasure's position after the chest raised it, seen from where
    // StepBackBeforeBoth put the player.
    engine::Color gem = display->ReadPixel(ScreenOf(PositionOf(Find("Chest/treasure")->GetComponent<AwardableController>())));
    EXPECT_GT(gem.r, 0.7f) << "the raised treasure shows";
}

}  // namespace
}  // namespace demo_test
