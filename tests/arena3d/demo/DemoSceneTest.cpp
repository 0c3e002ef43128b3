// The demo scene played as a player would: the sticks, the keys and the sword.
#include <cmath>
#include <numbers>

#include "DemoFixture.h"
#include "accounts/AppManager.h"
#include "arena3d/demo/AwardableController.h"
#include "arena3d/demo/MouseLook.h"
#include "arena3d/demo/PlatformToggle.h"
#include "engine/device/application.h"
#include "engine/input/input.h"
#include "engine/world/animator.h"
#include "engine/world/scalar_math.h"

namespace demo_test {
namespace {

using engine::KeyCode;
using engine::world::Animator;

// Turns an angle into a full-length push: 0 gives {0, 1}, straight ahead, 90 gives {1, 0}, to the
// right, and 180 gives {0, -1}, pulled back.
Vector2 StickAt(float degreesFromAhead) {
    float a = degreesFromAhead * std::numbers::pi_v<float> / 180;
    return {std::sin(a), std::cos(a)};
}

// Leaves height out, so that settling or falling does not count as speed.
float HorizontalSpeed(glm::vec3 from, glm::vec3 to, float seconds) {
    return glm::length(glm::vec2(to.x - from.x, to.z - from.z)) / seconds;
}

// One push of the move stick: its angle from straight ahead in degrees, the ground speed expected
// in units a second, and the value expected in the animator's "Speed" parameter.
struct GaitCase {
    const char* name;
    float degrees;
    float speed;
    float blend;
};

TEST_F(DemoTest, TheMoveStickRunsWalksOrStandsByHowStraightAheadItPoints) {
    // The speeds scale with the forward part of the push: running gives 7 x cos 45 = 4.95, walking
    // 5 x cos 60 = 2.5.
    const GaitCase cases[] = {
        {"straight ahead runs", 0, 7, 1.0f},
        {"45 degrees off still runs", 45, 7 * 0.70710678f, 1.0f},
        {"60 degrees off walks", 60, 2.5f, 0.58f},
        {"pulled back stands", 180, 0, 0},
    };
    for (const GaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EnterDemo();
        Vector2 centre;
        ASSERT_TRUE(ScriptedInput::FindTarget("Canvas/controls/moveStick", centre));
        ScriptedInput input;
        // The script plays out over the steps below: the push is held for 80 frames, which covers
        // the 30 to get up to speed and the 30 measured, and the release falls within the last 30.
        input.Press(centre).DragTo(centre + StickAt(c.degrees) * kStickRange, 2).Wait(80).Release();
        h.Step(30);  // up to speed
        glm::vec3 start = playerPosition();
        h.Step(30);
        // 30 frames at 60 a second are the 0.5 seconds passed here.
        EXPECT_NEAR(HorizontalSpeed(start, playerPosition(), 0.5f), c.speed, 0.05f);
        auto* animator = player()->GetComponentInChildren<Animator>();
        EXPECT_NEAR(animator->GetFloat(Animator::StringToHash("Speed")), c.blend, 0.02f);
        h.Step(30);
        EXPECT_EQ(player()->moveSpeed, 0) << "the stick let go stops the character";
        // Each case starts from an empty runtime, and the build list is loaded again because the
        // next EnterDemo loads the scene by name.
        engine::Runtime::Get().Reset();
        EXPECT_TRUE(engine::SceneManager::LoadBuildList());
    }
}

TEST_F(DemoTest, TheTurnStickTurnsOnlyOutsideItsDeadZone) {
    for (float side : {0.39f, 0.41f, -1.0f}) {
        SCOPED_TRACE(side);
        EnterDemo();
        float before = playerYaw();
        // The forward part fills the push up to full length, 0.41 going with about 0.91, so only
        // the sideways share differs between cases and it alone must decide whether the player
        // turns.
        HoldStick("turnStick", {side, std::sqrt(1 - side * side)}, 60);
        // The signed shortest difference keeps the result right when the yaw passes 360 degrees.
        float turned = engine::world::DeltaAngle(before, playerYaw());
        if (std::fabs(side) < MouseLook::kDeadZone) EXPECT_NEAR(turned, 0, 0.01f);
        else EXPECT_NEAR(turned, side * 100 * (62 / 60.f), 3.f) << "side x 100 degrees a second";
        engine::Runtime::Get().Reset();
        EXPECT_TRUE(engine::SceneManager::LoadBuildList());
    }
}

TEST_F(DemoTest, SpaceJumpsAboutThreeUnitsAndTheCharacterStaysOnTheGround) {
    EnterDemo();
    float ground = playerPosition().y;
    ScriptedInput input;
    input.Key(KeyCode::Space);
    // The peak falls between two checks unless every frame is looked at, so the highest point is
    // kept over the two seconds that cover the jump and the landing.
    float top = ground;
    for (int i = 0; i < 120; ++i) {
        h.Step();
        top = std::max(top, playerPosition().y);
    }
    EXPECT_NEAR(top - ground, 3.0f, 0.15f);
    EXPECT_NEAR(playerPosition().y, ground, 0.02f) << "landed";
    // Standing for a while does not build up a fall speed that a later step could tunnel with.
    h.Step(600);
    EXPECT_GT(player()->velocity.y, -2.5f);
    EXPECT_NEAR(playerPosition().y, ground, 0.02f);
}

TEST_F(DemoTest, KeysPushTheSticksLikeAFinger) {
    EnterDemo();
    ScriptedInput input;
    input.KeyDown(KeyCode::W);
    h.Step(40);
    glm::vec3 start = playerPosition();
    h.Step(30);
    // W alone pushes the stick 0.6 of the way, which at the walking speed of 5 gives 3 units a
    // second.
    EXPECT_NEAR(HorizontalSpeed(start, playerPosition(), 0.5f), 5 * 0.6f, 0.05f) << "W walks";
    EXPECT_GT(Find("Canvas/controls/moveStick/knob")->transform()->anchoredPosition.y, 50) << "the knob shows it";
    input.KeyDown(KeyCode::LeftShift);
    h.Step(20);
    start = playerPosition();
    h.Step(30);
    EXPECT_NEAR(HorizontalSpeed(start, playerPosition(), 0.5f), 7, 0.05f) << "Shift+W runs";
    input.KeyUp(KeyCode::W).KeyUp(KeyCode::LeftShift).KeyDown(KeyCode::D);
    h.Step(10);
    float before = playerYaw();
    h.Step(30);
    // Half a second at 100 degrees a second is 50 degrees.
    EXPECT_NEAR(engine::world::DeltaAngle(before, playerYaw()), 50, 2) << "D turns right";
    input.KeyUp(KeyCode::D);
    h.Step(5);
    EXPECT_EQ(player()->moveSpeed, 0);
}

TEST_F(DemoTest, TheSwordWoundsTheOrcToDeathAndKeepsItDead) {
    EnterDemo();
    StandBefore(orc(), 1.2f);
    auto* animator = orc()->GetComponentInChildren<Animator>();
    auto* bar = orc()->healthBar.get();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->value(), 25);
    ScriptedInput input;
    for (int hit = 1; hit <= 25; ++hit) {
        Swing(input);
        ASSERT_EQ(orc()->currentHealth, 25 - hit) << "one press, one wound";
    }
    EXPECT_TRUE(h.Logged("Sword hit Orc"));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FLOAT_EQ(Find("Orc/bar")->GetComponent<engine::world::WorldBar>()->value, 0);
    h.Step(60);
    // The model's up vector has y = 1 when upright and 0 when flat; below 0.2 it is tilted by more
    // than 78 degrees.
    float fallen = Transform3D(Find("Orc/model")->transform()).up().y;
    EXPECT_LT(fallen, 0.2f) << "the orc lies on the ground";
    // Every later hit fires "DIE" again; the orc stays down at 0.
    Swing(input);
    EXPECT_EQ(orc()->currentHealth, 0);
    EXPECT_EQ(bar->value(), 0);
    // Called directly, with no frame stepped before the checks below, so the animator has had no
    // update in which to use up the "DIE" just fired.
    orc()->InflictDamage(1);
    EXPECT_TRUE(animator->HasParameter(Animator::StringToHash("DIE")));
    EXPECT_TRUE(animator->GetBool(Animator::StringToHash("DIE"))) << "re-fired";
}

TEST_F(DemoTest, ThreeHitsOpenTheChestAndRaiseItsTreasure) {
    EnterDemo();
    StandBefore(chest(), 1.0f);
    GameObject* treasure = Find("Chest/treasure");
    auto* award = treasure->GetComponent<AwardableController>();
    float height = Transform3D(treasure->transform()).position().y;
    ScriptedInput input;
    for (int hit = 1; hit <= 2; ++hit) Swing(input);
    EXPECT_EQ(chest()->currentHealth, 1);
    EXPECT_FALSE(chest()->open);
    EXPECT_FALSE(award->canBeClaimed);
    Swing(input);
    EXPECT_TRUE(chest()->open);
    EXPECT_TRUE(award->canBeClaimed);
    // The rise is measured against the height taken before the first hit, so the test does not
    // depend on where the scene places the treasure.
    EXPECT_NEAR(Transform3D(treasure->transform()).position().y - height, 0.15f, 1e-4f);
    // An up vector with z above 0.5 leans more than 30 degrees towards +z, away from the player,
    // who stands on the -z side.
    EXPECT_GT(Transform3D(Find("Chest/lid")->transform()).up().z, 0.5f) << "the lid stands open";
    // An open chest ignores hits: its health, bar and treasure stay.
    Swing(input);
    EXPECT_EQ(chest()->currentHealth, 0);
    EXPECT_EQ(chest()->healthBar->value(), 0);
    EXPECT_NEAR(Transform3D(treasure->transform()).position().y - height, 0.15f, 1e-4f);
}

TEST_F(DemoTest, AChestRaisesOnlyTheTreasuresThatAreRewards) {
    EnterDemo();
    GameObject* plain = GameObject::Create("stone");
    // The stone has no AwardableController. The chest has to pass over it without moving it and
    // still raise its own treasure.
    chest()->treasures.push_back(plain);
    glm::vec3 before = Transform3D(plain->transform()).position();
    for (int hit = 0; hit < 3; ++hit) chest()->InflictDamage(1);
    EXPECT_TRUE(chest()->open);
    EXPECT_EQ(Transform3D(plain->transform()).position(), before);
    EXPECT_TRUE(Find("Chest/treasure")->GetComponent<AwardableController>()->canBeClaimed);
}

TEST_F(DemoTest, AnEarlierSwingEndsTheAttackLayerOfALaterOne) {
    EnterDemo();
    auto* animator = player()->GetComponentInChildren<Animator>();
    int layer = animator->GetLayerIndex("AttackLayer");
    ScriptedInput input;
    input.Tap(kOpenGround).Wait(29).Tap(kOpenGround);
    h.Step(2);
    EXPECT_EQ(animator->GetLayerWeight(layer), 1);
    h.Step(51);  // 0.88 s after the first press
    EXPECT_EQ(animator->GetLayerWeight(layer), 1);
    h.Step(2);  // past 0.9 s: the first routine lowers it, during the second swing
    EXPECT_EQ(animator->GetLayerWeight(layer), 0);
}

TEST_F(DemoTest, TheLabelShowsTheSignedInWalletShortened) {
    EnterDemo();
    h.Step(5);
    EXPECT_FALSE(player()->isAuthenticated);
    // Nobody signed in: the character still moves every frame.
    HoldStick("moveStick", {0, 1}, 30);
    EXPECT_GT(playerPosition().z, 2);
    GameObject* wallet = GameObject::Create("wallet");
    // The user appears while the scene is already running, so the player has to notice it during
    // play and not just when the scene loads.
    wallet->AddComponent<AppManager>()->SetCurrentUser(MoralisUser{"ann", kWalletAddress});
    h.Step(2);
    EXPECT_TRUE(player()->isAuthenticated);
    EXPECT_EQ(Find("Player/label")->GetComponent<engine::world::WorldText>()->text, "0x3f5c...0be");
}

TEST_F(DemoTest, TheJumpButtonShowsOnEveryPlatformAndJumps) {
    for (auto platform : {engine::RuntimePlatform::LinuxPlayer, engine::RuntimePlatform::Android}) {
        // Set before the scene is entered, so that anything deciding by platform on waking sees
        // this one.
        engine::Application::SetPlatform(platform);
        EnterDemo();
        ASSERT_TRUE(Find("Canvas/controls/jump")->activeInHierarchy());
        float ground = playerPosition().y;
        ScriptedInput input;
        input.Tap("Canvas/controls/jump");
        h.Step(20);
        EXPECT_GT(playerPosition().y, ground + 1);
        engine::Runtime::Get().Reset();
        EXPECT_TRUE(engine::SceneManager::LoadBuildList());
    }
    // The platform is not held by the fixture, so it is put back for the tests that follow.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
}

TEST_F(DemoTest, APlatformToggleShowsItsObjectOnlyForAndroid) {
    for (bool android : {true, false}) {
        GameObject* o = GameObject::Create("toggled");
        auto* toggle = o->AddComponent<PlatformToggle>();
        // The other two flags stay on in both rounds, so the result can only follow
        // activeOnAndroid.
        toggle->activeOnDesktop = toggle->activeOniOS = true;
        toggle->activeOnAndroid = android;
        h.Step();
        EXPECT_EQ(o->activeSelf(), android);
    }
}

TEST_F(DemoTest, TheQuitButtonQuits) {
    EnterDemo();
    ScriptedInput input;
    input.Tap("Canvas/quitButton");
    h.Step(3);
    EXPECT_TRUE(engine::Application::QuitRequested());
    // The request would otherwise still stand when a later test in the same process asks for it.
    engine::Application::ClearQuitRequest();
}

TEST_F(DemoTest, TheTurnStickKeepsTheCursorInTheWindow) {
    EnterDemo();
    EXPECT_TRUE(engine::Input::cursorConfined());
}

}  // namespace
}  // namespace demo_test
