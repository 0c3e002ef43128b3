/*
 * Drives a character controller against blocks, slopes, a ceiling and another character, and
 * checks where it ends and which contacts it reports. A test places its obstacles and a character,
 * then moves it through Walk, frame by frame, or through a single Move. The expected limits come
 * from the blocks' sizes and the character's radius, with a small slack.
 */
#include <gtest/gtest.h>

#include <functional>

#include "world_fixture.h"

namespace engine::world {
namespace {

class MoverTest : public WorldTest {
protected:
    // Moves the character by `step` every frame for `frames` frames, with a little gravity.
    void Walk(CharacterController* c, glm::vec3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            h.Step();
            // The downward part keeps the character pressed to the ground, so contact is found
            // again in each frame of a level walk.
            c->Move(step + glm::vec3(0, -0.05f, 0));
        }
    }
    // A fresh world of ground and `obstacle`, and a character that settles at the origin and then
    // walks toward +x by `step` a frame for `frames` frames; where it ended.
    glm::vec3 WalkInto(const std::function<void()>& obstacle, float step, int frames) {
        // Clears the previous case's objects so that its obstacle cannot be hit; pointers into the
        // old world must not be used after this.
        Runtime::Get().Reset();
        Ground();
        obstacle();
        CharacterController* c = Character({0, 0, 0});
        Walk(c, {0, 0, 0}, 2);
        Walk(c, {step, 0, 0}, frames);
        return PositionOf(c);
    }
    static constexpr float kRadius = 0.3f, kSkin = 0.02f;  // of Character()
};

TEST_F(MoverTest, StandsOnTheGroundAndReportsIt) {
    Ground();
    CharacterController* c = Character({0, 0.5f, 0});
    Walk(c, {0, 0, 0}, 30);
    EXPECT_TRUE(c->isGrounded());
    EXPECT_NEAR(PositionOf(c).y, 0, c->skinWidth + 0.01f);
    EXPECT_TRUE(c->collisionFlags() & kCollidedBelow);
}

TEST_F(MoverTest, AFallOfAnyLengthStopsOnTheGround) {
    Ground();
    for (float fall : {1.f, 50.f, 5000.f}) {
        CharacterController* c = Character({0, 0.8f, 0});
        h.Step();
        // One Move covers the whole fall, so the path has to be swept: testing just the end point
        // would leave the character far below the ground.
        c->Move({0, -fall, 0});
        EXPECT_TRUE(c->isGrounded()) << fall;
        EXPECT_NEAR(PositionOf(c).y, 0, c->skinWidth + 0.01f) << fall;
        DestroyImmediate(c->gameObject());
    }
}

TEST_F(MoverTest, AHugeStepDoesNotPassThroughAThinWall) {
    Ground();
    Block("wall", {5, 1, 0}, {0.05f, 2, 10});
    for (float step : {0.5f, 20.f, 10000.f}) {
        CharacterController* c = Character({0, 0, 0});
        Walk(c, {0, 0, 0}, 2);
        c->Move({step, -0.05f, 0});
        // The wall's near face is at 4.975, and taking off the radius leaves about 4.675. The 0.5
        // step does not get that far, so the side flag is checked for the longer steps.
        EXPECT_LT(PositionOf(c).x, 5 - 0.025f - c->radius + 0.001f) << step;
        if (step > 5) {
            EXPECT_TRUE(c->collisionFlags() & kCollidedSides) << step;
        }
        DestroyImmediate(c->gameObject());
    }
}

TEST_F(MoverTest, SlidesAlongAWallItMeetsAtAnAngle) {
    Ground();
    Block("wall", {2, 1, 0}, {0.2f, 2, 40});
    CharacterController* c = Character({0, 0, 0});
    Walk(c, {0.1f, 0, 0.1f}, 60);
    glm::vec3 p = PositionOf(c);
    // The near face is at 1.9, so the centre stops at about 1.6 while the z part of the push
    // carries on.
    EXPECT_LT(p.x, 2 - 0.1f - c->radius + 0.001f);
    EXPECT_GT(p.z, 5.5f) << p;  // almost all of the 6 units along the wall
}

TEST_F(MoverTest, ClimbsLedgesUpToTheStepOffsetOnly) {
    struct Case {
        float ledge;
        bool climbed;
    } cases[] = {{0.1f, true}, {0.25f, true}, {0.45f, false}, {1.f, false}};
    for (const Case& k : cases) {
        // The ledge starts at x = 2 and its top is at the ledge height. 50 steps of 0.08 are 4
        // units, enough to get well onto it if it can be climbed.
        glm::vec3 p = WalkInto([&] { Block("ledge", {5, k.ledge / 2, 0}, {6, k.ledge, 4}); }, 0.08f, 50);
        if (k.climbed) {
            EXPECT_GT(p.x, 2.2f) << k.ledge << " " << p;
            EXPECT_NEAR(p.y, k.ledge, kSkin + 0.02f) << k.ledge;
        } else {
            EXPECT_LT(p.x, 2 - kRadius + 0.01f) << k.ledge;
            EXPECT_LT(p.y, 0.05f) << k.ledge;
        }
    }
}

TEST_F(MoverTest, WalksUpGentleSlopesAndNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    } cases[] = {{20, true}, {35, true}, {55, false}, {70, false}};
    for (const Case& k : cases) {
        // A long ramp rising toward +x, its foot at x = 1; three units of push.
        float length = 20;
        float rad = glm::radians(k.degrees);
        glm::vec3 centre(1 + std::cos(rad) * length / 2, std::sin(rad) * length / 2, 0);
        // Half the ramp's thickness along its downward normal, so that the upper face, not the
        // middle, starts at the foot.
        glm::vec3 below = glm::vec3(std::sin(rad), -std::cos(rad), 0) * 0.5f;
        float y = WalkInto([&] { Block("ramp", centre + below, {length, 1, 6}, {0, 0, k.degrees}); }, 0.05f, 60).y;
        if (k.climbs) {
            EXPECT_GT(y, 0.4f) << k.degrees;
        } else {
            EXPECT_LT(y, 0.35f) << k.degrees;  // no higher than a step
        }
    }
}

TEST_F(MoverTest, SlidesDownASteepSlopeWhenFallingOntoIt) {
    Ground(-20);
    // The surface drops toward -x. The push is 30 * 0.25 = 7.5 units down from y 4, so the ground
    // at -20 is not reached and the sideways motion comes from the slope.
    Block("slope", {0, 0, 0}, {10, 1, 10}, {0, 0, 60});
    CharacterController* c = Character({-1, 4, 0});
    float startX = PositionOf(c).x;
    Walk(c, {0, -0.2f, 0}, 30);
    EXPECT_LT(PositionOf(c).x, startX - 0.5f);  // pushed down the slope, toward -x
}

TEST_F(MoverTest, ACeilingStopsAJump) {
    Ground();
    Block("ceiling", {0, 2.5f, 0}, {4, 0.2f, 4});
    CharacterController* c = Character({0, 0, 0});
    h.Step();
    int flags = c->Move({0, 5, 0});
    EXPECT_TRUE(flags & kCollidedAbove);
    // The ceiling's underside is at 2.4, and the character's top, 1.8 above its position, must
    // stay below it.
    EXPECT_LT(PositionOf(c).y + 1.8f, 2.4f + 0.001f);
    EXPECT_FALSE(c->isGrounded());
}

TEST_F(MoverTest, VelocityIsTheMovePerSecond) {
    Ground();
    CharacterController* c = Character({0, 0, 0});
    Walk(c, {0, 0, 0}, 2);
    Walk(c, {0.05f, 0, 0}, 3);
    EXPECT_NEAR(c->velocity().x, 0.05f * 60, 0.01f);
}

TEST_F(MoverTest, TriggersAndItsOwnCapsuleDoNotBlock) {
    Ground();
    Block("gate", {2, 1, 0}, {0.5f, 2, 4})->isTrigger = true;
    CharacterController* c = Character({0, 0, 0});
    Walk(c, {0, 0, 0}, 2);
    Walk(c, {0.1f, 0, 0}, 40);
    // The gate spans 1.75 to 2.25, and 40 steps of 0.1 end near 4 when nothing blocks.
    EXPECT_GT(PositionOf(c).x, 3.5f);
}

TEST_F(MoverTest, TwoCharactersDoNotWalkThroughEachOther) {
    Ground();
    CharacterController* a = Character({0, 0, 0});
    CharacterController* b = Character({3, 0, 0});
    Walk(a, {0, 0, 0}, 2);
    b->Move({0, -0.05f, 0});
    Walk(a, {0.2f, 0, 0}, 30);
    // The push is 6 units, enough to pass the other character at 3, but the centres must stay
    // about two radii apart.
    EXPECT_LT(PositionOf(a).x, 3 - 2 * a->radius + 0.01f);
}

}  // namespace
}  // namespace engine::world
