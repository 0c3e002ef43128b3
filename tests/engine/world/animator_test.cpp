/*
 * Checks the animator as a store of parameters, triggers and layer weights, then the components
 * that turn those values into motion. The first tests call it directly; later ones set values, let
 * harness frames run the components and read the angles left on child objects. Parameters are
 * addressed by the hash of their name, layers by their index in the layers list. The last test
 * checks the frame order of a follow camera.
 */
#include <gtest/gtest.h>

#include "engine/world/animator.h"
#include "engine/world/follow_camera.h"
#include "engine/world/humanoid_pose.h"
#include "engine/world/triggered_pose.h"
#include "world_fixture.h"

namespace engine::world {
namespace {

class AnimatorTest : public WorldTest {
protected:
    Animator* animator = Place("figure", {0, 0, 0})->AddComponent<Animator>();
};

TEST_F(AnimatorTest, ParametersByNameHash) {
    int speed = Animator::StringToHash("Speed");
    EXPECT_EQ(speed, Animator::StringToHash("Speed"));
    EXPECT_NE(speed, Animator::StringToHash("speed"));
    EXPECT_EQ(animator->GetFloat(speed, 7), 7);  // unset: the fallback
    animator->SetFloat(speed, 2.5f);
    animator->SetBool(Animator::StringToHash("Grounded"), true);
    EXPECT_EQ(animator->GetFloat(speed), 2.5f);
    EXPECT_TRUE(animator->GetBool(Animator::StringToHash("Grounded")));
}

TEST_F(AnimatorTest, DampedFloatsApproachTheirTargetOverTheDampTime) {
    int blend = Animator::StringToHash("Speed");
    animator->SetFloat(blend, 0);
    // The undamped call above sets the start at once. This frame covers a sixth of the damp time,
    // so the value must have moved but still be below 0.2.
    animator->SetFloat(blend, 1, 0.1f, 1 / 60.f);
    float first = animator->GetFloat(blend);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 0.2f);
    // Damping advances by the time passed to the call, so no Step is needed; 60 calls make one
    // second, ten damp times.
    for (int i = 0; i < 60; ++i) animator->SetFloat(blend, 1, 0.1f, 1 / 60.f);
    EXPECT_NEAR(animator->GetFloat(blend), 1, 0.01f);
}

TEST_F(AnimatorTest, TriggersFireOnceAndLayersKeepTheirWeights) {
    int attack = Animator::StringToHash("ATTACK");
    animator->SetTrigger(attack);
    // Reading a trigger this way also clears it, so the second call finds nothing.
    EXPECT_TRUE(animator->ConsumeTrigger(attack));
    EXPECT_FALSE(animator->ConsumeTrigger(attack));
    animator->SetTrigger(attack);
    animator->ResetTrigger(attack);
    EXPECT_FALSE(animator->ConsumeTrigger(attack));

    animator->layers = {"Base Layer", "AttackLayer"};
    int layer = animator->GetLayerIndex("AttackLayer");
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(animator->GetLayerIndex("Missing"), -1);
    animator->SetLayerWeight(layer, 1);
    EXPECT_EQ(animator->GetLayerWeight(layer), 1);
    animator->SetLayerWeight(layer, 3);  // clamped
    EXPECT_EQ(animator->GetLayerWeight(layer), 1);
    animator->SetLayerWeight(0, 0);  // the base layer stays at 1
    EXPECT_EQ(animator->GetLayerWeight(0), 1);
    animator->SetLayerWeight(5, 1);  // no such layer: nothing
    EXPECT_EQ(animator->GetLayerWeight(5), 0);
}

TEST_F(AnimatorTest, APoseDriverSwingsTheLegsOnlyWhileMoving) {
    GameObject* figure = animator->gameObject();
    GameObject* legL = GameObject::Create("legL", figure);
    GameObject* legR = GameObject::Create("legR", figure);
    auto* pose = figure->AddComponent<HumanoidPose>();
    pose->leftLeg = legL;
    pose->rightLeg = legR;
    animator->SetBool(Animator::StringToHash("Grounded"), true);
    animator->SetFloat(Animator::StringToHash("Speed"), 0);
    h.Step(30);
    EXPECT_NEAR(legL->transform()->localEulerAngles.x, 0, 1e-3);

    animator->SetFloat(Animator::StringToHash("Speed"), 5.3f);
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        h.Step();
        // The phase of the swing is not known here, so the widest angle over one second is kept,
        // while the legs must mirror each other in each frame.
        widest = std::max(widest, std::fabs(legL->transform()->localEulerAngles.x));
        EXPECT_NEAR(legL->transform()->localEulerAngles.x, -legR->transform()->localEulerAngles.x, 1e-3);
    }
    EXPECT_GT(widest, 30);
}

TEST_F(AnimatorTest, ATriggeredPoseFollowsItsKeysScaledByItsLayer) {
    GameObject* arm = GameObject::Create("arm", animator->gameObject());
    animator->layers = {"Base Layer", "AttackLayer"};
    auto* swing = animator->gameObject()->AddComponent<TriggeredPose>();
    swing->trigger = "ATTACK";
    swing->layer = "AttackLayer";
    swing->part = arm;
    swing->turn = {-100, 0, 0};
    swing->duration = 0.5f;
    // Key times are fractions of the duration and amounts scale the turn: 0.25 s of 0.5 s is time
    // 0.5, amount 1 and so an angle of -100.
    swing->keys = {{0, 0}, {0.5f, 1}, {1, 0}};
    int layer = animator->GetLayerIndex("AttackLayer");
    h.Step(5);
    EXPECT_EQ(arm->transform()->localEulerAngles.x, 0) << "at rest before any trigger";
    animator->SetLayerWeight(layer, 1);
    animator->SetTrigger(Animator::StringToHash("ATTACK"));
    h.Step(15);  // a quarter second: the top of the swing
    EXPECT_NEAR(arm->transform()->localEulerAngles.x, -100, 2);
    animator->SetLayerWeight(layer, 0.5f);
    h.Step();
    EXPECT_NEAR(arm->transform()->localEulerAngles.x, -50, 2) << "half the layer, half the motion";
    // The swing ends within these 30 frames. Its trigger is used up, so it does not start again.
    h.Step(30);
    EXPECT_EQ(arm->transform()->localEulerAngles.x, 0) << "the last key's amount stays";
}

TEST_F(AnimatorTest, ATriggeredPoseWithoutRestartHappensOnce) {
    GameObject* lid = GameObject::Create("lid", animator->gameObject());
    auto* open = animator->gameObject()->AddComponent<TriggeredPose>();
    open->trigger = "OPEN";
    open->part = lid;
    open->turn = {-90, 0, 0};
    open->restart = false;
    animator->SetTrigger(Animator::StringToHash("OPEN"));
    h.Step(40);
    EXPECT_FLOAT_EQ(lid->transform()->localEulerAngles.x, -90);
    // Checked after one frame, since a restarted pose would then be near its beginning instead of
    // at -90.
    animator->SetTrigger(Animator::StringToHash("OPEN"));
    h.Step();
    EXPECT_FLOAT_EQ(lid->transform()->localEulerAngles.x, -90) << "a second trigger does not close and reopen it";
}

TEST_F(AnimatorTest, FollowCameraSitsBehindItsTargetAfterTheTargetMoved) {
    GameObject* target = Place("target", {0, 1.5f, 0});
    GameObject* eye = Place("eye", {0, 0, 0});
    auto* rig = eye->AddComponent<FollowCamera>();
    rig->follow = target;
    rig->distance = 4;
    // Moves the target in LateUpdate, so the camera has to read it later in the same frame.
    // Reading it earlier would put the eye behind the old position, at z -4.
    struct Mover : Component {
        void LateUpdate() override { Transform3D(transform()).SetPosition({10, 1.5f, 0}); Transform3D(transform()).SetEulerAngles({0, 90, 0}); }
    };
    target->AddComponent<Mover>();
    h.Step();
    Transform3D e(eye->transform());
    // The target at x 10 faces +x after its 90 degree turn, so 4 units behind it is x 6.
    EXPECT_NEAR(glm::distance(e.position(), glm::vec3(6, 1.5f, 0)), 0, 1e-4) << e.position();
    EXPECT_NEAR(glm::distance(e.forward(), kRight), 0, 1e-4);
}

}  // namespace
}  // namespace engine::world
