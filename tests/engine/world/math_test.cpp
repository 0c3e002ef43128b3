/*
 * Pins down the conventions of the rotation and smoothing helpers: y is up, +z is forward, angles
 * are in degrees and a positive heading turns forward toward +x. The tests go from functions on
 * angles and quaternions, through Transform3D on placed objects, to the scalar helpers. Where
 * different angles can mean the same turn, they compare rotations or the shortest difference
 * instead of raw numbers.
 */
#include <gtest/gtest.h>

#include "engine/world/scalar_math.h"
#include "engine/world/vector_math.h"
#include "world_fixture.h"

namespace engine::world {
namespace {

// A quaternion and its negative are the same turn, so the sign of the dot product is ignored. Both
// must have unit length.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::fabs(glm::dot(a, b)) > 1 - 1e-5f; }

TEST(EulerAngles, RoundTripTheAnglesTheyCameFrom) {
    // Pitches stay within 90 degrees of level, because a steeper one has a second set of angles:
    // 120, 0, 0 is also 60, 180, 180, and the check by axis could then fail.
    struct Case {
        glm::vec3 euler;
    } cases[] = {{{0, 0, 0}},     {{30, 0, 0}},     {{0, 45, 0}},     {{0, 0, 60}},   {{10, 20, 30}},
                 {{350, 300, 5}}, {{89, 120, 0}},   {{271, 15, 200}}, {{45, 359, 359}}};
    for (const Case& c : cases) {
        glm::vec3 back = EulerAngles(Euler(c.euler));
        EXPECT_TRUE(SameRotation(Euler(back), Euler(c.euler))) << c.euler << " came back as " << back;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], c.euler[i], 0.01f) << c.euler << " axis " << i;
    }
}

TEST(EulerAngles, NegativeAndLargeAnglesComeBackInZeroTo360) {
    EXPECT_NEAR(EulerAngles(Euler(0, -90, 0)).y, 270, 1e-3);
    EXPECT_NEAR(EulerAngles(Euler(0, 450, 0)).y, 90, 1e-3);
    EXPECT_NEAR(EulerAngles(Euler(-30, 0, 0)).x, 330, 1e-3);
}

TEST(EulerAngles, StraightDownKeepsTheRotation) {
    // At a pitch of 90 heading and roll turn about the same axis, so the angles may come back
    // different from 40 and 25 while the rotation is equal.
    glm::quat q = Euler(90, 40, 25);
    EXPECT_TRUE(SameRotation(Euler(EulerAngles(q)), q));
}

TEST(Euler, HeadingTurnsForwardClockwiseAndPitchTipsItDown) {
    glm::vec3 east = Euler(0, 90, 0) * kForward;
    EXPECT_NEAR(east.x, 1, 1e-6);
    EXPECT_NEAR(east.z, 0, 1e-6);
    glm::vec3 down = Euler(30, 0, 0) * kForward;
    EXPECT_LT(down.y, 0);
    // Roll first, then heading: roll 90 turns up to -x, and heading 90 turns -x to +z.
    glm::vec3 up = Euler(0, 90, 90) * kUp;
    EXPECT_NEAR(up.z, 1, 1e-5) << up;
}

TEST(LookRotation, PointsForwardAtTheTargetAndKeepsUpUp) {
    glm::quat q = LookRotation({1, 0, 1});
    glm::vec3 f = q * kForward;
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR((q * kUp).y, 1, 1e-5);
    EXPECT_NEAR(EulerAngles(q).y, 45, 1e-3);
    // Straight up has no heading; the result is still a proper rotation looking up.
    EXPECT_NEAR((LookRotation({0, 5, 0}) * kForward).y, 1, 1e-5);
}

class Transform3DTest : public WorldTest {};

TEST_F(Transform3DTest, ChildFollowsItsParentsTurnAndScale) {
    GameObject* parent = Place("parent", {1, 2, 3}, {0, 90, 0});
    parent->transform()->localScale = {2, 2, 2};
    GameObject* child = GameObject::Create("child", parent);
    Transform3D c(child->transform());
    // Local z is doubled by the parent's scale, then turned to +x, so x = 1 + 2 = 3.
    c.SetLocalPosition({0, 0, 1});
    EXPECT_NEAR(glm::distance(c.position(), glm::vec3(3, 2, 3)), 0, 1e-5) << c.position();
    // The other way round: the world offset 0, 0, 2 turns to -2, 0, 0 and halves to -1, 0, 0.
    c.SetPosition({1, 2, 5});
    EXPECT_NEAR(glm::distance(c.localPosition(), glm::vec3(-1, 0, 0)), 0, 1e-5) << c.localPosition();
    c.SetRotation(Euler(0, 0, 0));
    // No turn in the world under a parent at 90 means -90 locally, read as 270.
    EXPECT_NEAR(c.transform()->localEulerAngles.y, 270, 1e-3);
    EXPECT_NEAR(glm::distance(c.TransformDirection(kForward), kForward), 0, 1e-5);
    EXPECT_NEAR(glm::distance(c.InverseTransformPoint(c.TransformPoint({1, 2, 3})), glm::vec3(1, 2, 3)), 0, 1e-4);
}

TEST_F(Transform3DTest, TranslateRotateAndLookAt) {
    Transform3D t(Place("t", {0, 0, 0}, {0, 90, 0})->transform());
    t.Translate({0, 0, 2});  // own forward is +x
    EXPECT_NEAR(glm::distance(t.position(), glm::vec3(2, 0, 0)), 0, 1e-5) << t.position();
    t.Translate({0, 0, 2}, Space::World);
    EXPECT_NEAR(glm::distance(t.position(), glm::vec3(2, 0, 2)), 0, 1e-5);
    t.Rotate({0, 90, 0});
    EXPECT_NEAR(t.eulerAngles().y, 180, 1e-3);
    t.LookAt({2, 0, 10});
    EXPECT_NEAR(glm::distance(t.forward(), kForward), 0, 1e-5);
    t.LookAt(t.position());  // nowhere to look: unchanged
    EXPECT_NEAR(glm::distance(t.forward(), kForward), 0, 1e-5);
}

TEST(SmoothDampAngle, TurnsTheShortWayAndSettles) {
    struct Case {
        float from, to;
        float sign;  // direction of the first step
    } cases[] = {{350, 10, 1}, {10, 350, -1}, {0, 170, 1}, {0, 190, -1}, {-170, 170, -1}, {720, 90, 1}};
    for (const Case& c : cases) {
        float angle = c.from, velocity = 0;
        // The result continues from the given angle and is not wrapped: from 720 it must rise
        // toward 810, the nearest form of 90.
        float first = SmoothDampAngle(angle, c.to, velocity, 0.12f, 1 / 60.f) - c.from;
        EXPECT_GT(first * c.sign, 0) << c.from << " -> " << c.to;
        for (int i = 0; i < 300; ++i) angle = SmoothDampAngle(angle, c.to, velocity, 0.12f, 1 / 60.f);
        // Going from 350 to 10 ends near 370, so the gap is measured as a turn.
        EXPECT_NEAR(DeltaAngle(angle, c.to), 0, 0.01f) << c.from << " -> " << c.to;
    }
}

TEST(SmoothDamp, NeverOvershootsAndStandsStillWithoutTime) {
    float v = 0, x = 0;
    for (int i = 0; i < 120; ++i) {
        x = SmoothDamp(x, 1, v, 0.3f, 1 / 60.f);
        EXPECT_LE(x, 1.f);
    }
    EXPECT_NEAR(x, 1, 1e-3);
    // v still holds what the loop left in it, and a step of zero time must not apply it.
    EXPECT_EQ(SmoothDamp(0.5f, 1, v, 0.3f, 0), 0.5f);
}

// Results lie above -180 and up to 180, so a half turn is +180 whichever way it is asked for.
TEST(DeltaAngle, ShortestSignedTurn) {
    struct Case {
        float a, b, delta;
    } cases[] = {{0, 90, 90}, {90, 0, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180}, {720, 30, 30}};
    for (const Case& c : cases) EXPECT_NEAR(DeltaAngle(c.a, c.b), c.delta, 1e-4) << c.a << " to " << c.b;
}

// The halves used are exact in float, so they are real ties: 2.5 goes to 2, where rounding away
// from zero would give 3.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float in, out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                 {2.4999f, 2}, {2.5001f, 3}, {1999.5f, 2000}, {2000.5f, 2000}, {-7, -7}};
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    // Three decimals the way a speed is rounded: 1.2345 * 1000 = 1234.5 -> 1234.
    EXPECT_NEAR(RoundHalfEven(1234.5f) / 1000, 1.234f, 1e-6);
}

}  // namespace
}  // namespace engine::world
