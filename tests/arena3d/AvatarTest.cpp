// The avatar's own steps, with the avatar made offline from its template over a bare ground.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "arena3d/lobby/GameManager.h"
#include "arena3d/lobby/PhotonPlayerController.h"
#include "arena3d/lobby/PlayerInputController.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/data/templates.h"
#include "engine/testing/harness.h"
#include "engine/world/animator.h"
#include "engine/world/collider.h"
#include "engine/world/transform3d.h"

namespace Web3MultiplayerRPG {
namespace {

using engine::GameObject;
using engine::world::Animator;
using engine::world::Transform3D;

// Puts one avatar on a flat ground with no room server, so that the tests can set its inputs, step
// frames and read the controller's own fields. The harness steps 60 frames to the second, which
// the frame counts below rely on.
class AvatarTest : public ::testing::Test {
protected:
    // The ground must exist before the avatar takes its first step, or it would start out falling.
    // The 40 frames are about 0.67 s, longer than the 0.5 s jump timeout, so a test may jump on
    // its first frame.
    AvatarTest() {
        GameObject* ground = GameObject::Create("ground");
        ground->layer = 9;
        ground->AddComponent<engine::world::PlaneCollider>()->size = {100, 100};
        avatar = engine::Templates::Instantiate("Prefabs/Lobby/AvatarBlue");
        player = avatar->GetComponent<PhotonPlayerController>();
        input = avatar->GetComponent<PlayerInputController>();
        h.Step(40);  // lands and its jump timeout runs out
    }
    // Steps while `condition` holds, for at most `frames`; false if it still holds then.
    bool StepWhile(const std::function<bool()>& condition, int frames = 300) {
        // The condition is checked before each step and once more after the loop, so it must have
        // no side effects. If it turns false on the very last step, that still counts as success.
        for (int i = 0; i < frames && condition(); ++i) h.Step();
        return !condition();
    }
    // This body runs before the members are destroyed, so the harness is still there while the
    // objects go.
    ~AvatarTest() override { engine::Runtime::Get().Reset(); }
    float VerticalSpeed() const { return player->_verticalVelocity; }
    float Height() const { return Transform3D(avatar->transform()).position().y; }

    engine::testing::Harness h;
    // Plain pointers into objects that the runtime holds; they are good until the Reset in the
    // destructor.
    GameObject* avatar;
    PhotonPlayerController* player;
    PlayerInputController* input;
};

TEST_F(AvatarTest, StandsGroundedAndWalksAtItsSpeedTowardTheInput) {
    EXPECT_TRUE(player->Grounded);
    input->MoveInput({0, 1});
    h.StepSeconds(1);
    EXPECT_NEAR(player->_speed, player->MoveSpeed, 0.1f);
    // Taken after the walking second, so the distance checked below belongs to the sprint alone.
    // The move input is not sent again because it holds until replaced.
    float z = Transform3D(avatar->transform()).position().z;
    input->SprintInput(true);
    h.StepSeconds(1);
    EXPECT_NEAR(player->_speed, player->SprintSpeed, 0.1f);
    EXPECT_GT(Transform3D(avatar->transform()).position().z - z, 4.2f);
    auto* animator = avatar->GetComponent<Animator>();
    EXPECT_NEAR(animator->GetFloat(Animator::StringToHash("Speed")), player->SprintSpeed, 0.05f);
    EXPECT_EQ(animator->GetFloat(Animator::StringToHash("MotionSpeed")), 1);

    input->MoveInput({1, 0});  // turn to the right: heading 90 without a camera turn
    h.StepSeconds(1.5f);
    EXPECT_NEAR(Transform3D(avatar->transform()).eulerAngles().y, 90, 1);
}

TEST_F(AvatarTest, AJumpStartsAtSixUnitsASecondAndWaitsForTheTimeoutAfterLanding) {
    input->JumpInput(true);
    h.Step();
    EXPECT_NEAR(VerticalSpeed(), 6.0f - 15.0f / 60, 0.01f);  // sqrt(1.2 * 30), then one frame of gravity
    EXPECT_TRUE(avatar->GetComponent<Animator>()->GetBool(Animator::StringToHash("Jump")));
    // The speed is part of the condition because the ground check may still report contact just
    // after take-off; without it the wait could end before the avatar has left the ground.
    EXPECT_TRUE(StepWhile([&] { return !player->Grounded || VerticalSpeed() > 0; }));
    // Landed: a jump pressed now waits until 0.5 s have passed, then fires because it is still held.
    input->JumpInput(true);
    // The timeout of 0.5 s is 30 frames, and the bounds of 25 and 33 allow for the frames around
    // the landing. The limit of 60 makes a jump that never fires fail the test instead of hanging
    // it.
    int waited = 0;
    while (VerticalSpeed() <= 0 && waited < 60) {
        h.Step();
        ++waited;
    }
    EXPECT_GE(waited, 25);
    EXPECT_LE(waited, 33);
}

TEST_F(AvatarTest, TheJumpInputClearsInTheAir) {
    // High enough to stay in the air throughout: the 81 frames below are 1.35 s, and at 15 units a
    // second squared a fall from rest covers about 14 of the 20 units.
    Transform3D(avatar->transform()).SetPosition({0, 20, 0});
    h.Step(20);
    EXPECT_FALSE(player->Grounded);
    input->JumpInput(true);
    h.Step();
    EXPECT_FALSE(input->jump);
    float falling = VerticalSpeed();
    h.StepSeconds(1);
    // One second of gravity takes about 15 off the speed, so a margin of 10 tells real
    // acceleration from a constant fall.
    EXPECT_LT(VerticalSpeed(), falling - 10);  // falling keeps speeding up
    EXPECT_TRUE(avatar->GetComponent<Animator>()->GetBool(Animator::StringToHash("FreeFall")));
}

TEST_F(AvatarTest, PitchStaysInItsClampAndSmallLooksDoNotTurn) {
    input->LookInput({0, 6000});
    h.StepSeconds(1);
    EXPECT_EQ(player->_cameraTargetPitch, 70);
    input->LookInput({0, -6000});
    h.StepSeconds(1);
    EXPECT_EQ(player->_cameraTargetPitch, -30);
    // Read after the pitch looks, so the exact comparison below covers the small look alone.
    float yaw = player->_cameraTargetYaw;
    input->LookInput({0.09486f, 0});  // squared length 0.009, under the threshold
    h.StepSeconds(1);
    EXPECT_EQ(player->_cameraTargetYaw, yaw);
}

TEST(ClampAngle, SingleWrapsThenTheClamp) {
    // The bounds of 1000 keep the clamp out of the way and show the wrap by itself: 730 loses one
    // turn and stays 370, not 10. The last three need no wrap and show the clamp.
    struct Case {
        float angle, min, max, result;
    } cases[] = {{370, -1000, 1000, 10}, {-370, -1000, 1000, -10}, {730, -1000, 1000, 370}, {80, -30, 70, 70},
                 {-45, -30, 70, -30},    {20, -30, 70, 20}};
    for (const Case& c : cases) EXPECT_EQ(PhotonPlayerController::ClampAngle(c.angle, c.min, c.max), c.result) << c.angle;
}

TEST(TemplatePick, EveryTemplateButTheLastAndOneWhenThereIsOne) {
    engine::testing::Harness h;
    for (auto templates : {std::vector<std::string>{"Prefabs/Lobby/AvatarBlue", "Prefabs/Lobby/AvatarRed",
                                                    "Prefabs/Lobby/AvatarGreen"},
                           std::vector<std::string>{"Prefabs/Lobby/AvatarGreen"}}) {
        std::set<std::string> picked;
        // Fixed seeds give the same picks on each run, and 40 of them are plenty for both allowed
        // names to turn up.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            engine::Random::InitState(seed);
            auto* manager = GameObject::Create("manager")->AddComponent<GameManager>();
            manager->playerPrefabs = templates;
            manager->OnJoinedRoom();  // offline: made locally from the template
            ASSERT_TRUE(manager->_newPlayer);
            picked.insert(manager->_newPlayer->name);
            // The avatar is reached through the manager, so it has to go first. Clearing both
            // keeps one seed's objects out of the next round.
            engine::DestroyImmediate(manager->_newPlayer.get());
            engine::DestroyImmediate(manager->gameObject());
        }
        if (templates.size() == 3) EXPECT_EQ(picked, (std::set<std::string>{"AvatarBlue", "AvatarRed"}));
        else EXPECT_EQ(picked, (std::set<std::string>{"AvatarGreen"}));
    }
}

}  // namespace
}  // namespace Web3MultiplayerRPG
