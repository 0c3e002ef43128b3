/*
 * Asks spatial questions of small scenes and checks the answers: sphere checks and raycasts
 * filtered by layer mask and trigger setting, camera rays against projected points, taps, and
 * contacts. Physics queries are called directly after objects are placed, with no frame in
 * between. A tap goes from ScriptedInput through the canvas and its WorldView to a handler on or
 * above the collider that was hit. Clicks and contacts are read after the harness has stepped
 * frames, from lists that the recorder components fill.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/scripted_input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "engine/world/world_view.h"
#include "world_fixture.h"

namespace engine::world {
namespace {

constexpr int kGroundLayer = 6;
// Queries take a set of layer bits while objects carry a layer index, so index 6 becomes 1 << 6 =
// 64 here.
constexpr int kGroundMask = 1 << kGroundLayer;

class QueriesTest : public WorldTest {};

TEST_F(QueriesTest, CheckSphereSeesOnlyTheLayersAskedFor) {
    Ground(0, kGroundLayer);
    Block("crate", {3, 0.5f, 0}, {1, 1, 1}, {}, 0);
    struct Case {
        glm::vec3 centre;
        int mask;
        bool hit;
    } cases[] = {
        {{0, 0.1f, 0}, kGroundMask, true},          // touching the ground
        {{0, 0.5f, 0}, kGroundMask, false},         // above it
        {{3, 0.5f, 0}, kGroundMask, false},         // inside the crate, but the crate is not ground
        {{3, 0.5f, 0}, 1 << 0, true},
        {{3, 0.5f, 0}, kAllLayers, true},
        {{0, 0.1f, 0}, 0, false},
    };
    // With radius 0.28 a centre at height 0.1 reaches down to -0.18 and meets the ground at 0,
    // while one at 0.5 stops at 0.22 and misses it. The zero mask selects no layer, so the same
    // touching sphere then finds nothing.
    for (const Case& c : cases)
        EXPECT_EQ(Physics::CheckSphere(c.centre, 0.28f, c.mask, QueryTriggerInteraction::Ignore), c.hit) << c.centre;
}

TEST_F(QueriesTest, CheckSphereCanIgnoreTriggers) {
    // The sphere sits in the middle of the zone in both checks, so the trigger setting alone
    // decides the answer.
    Block("zone", {0, 0, 0}, {2, 2, 2})->isTrigger = true;
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.5f, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.5f, kAllLayers, QueryTriggerInteraction::Collide));
}

TEST_F(QueriesTest, CheckSphereFollowsAMovedCollider) {
    BoxCollider* crate = Block("crate", {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.2f));
    // No frame is stepped between the move and the query, so the query has to use the current
    // transform and not a pose kept from the last frame.
    Transform3D(crate->transform()).SetPosition({10, 0, 0});
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.2f));
    // The sphere below is centred where the crate now stands, so a miss can only come from the
    // crate being inactive.
    crate->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 0.2f));
}

TEST_F(QueriesTest, RaysHitTheNearestColliderOfTheMask) {
    Block("near", {0, 0, 5}, {1, 1, 1}, {}, 1);
    Block("far", {0, 0, 10}, {1, 1, 1}, {}, 2);
    // The ghost is nearest to the origin but stays on layer 0, so the casts masked to layers 1 and
    // 2 pass through it.
    Block("ghost", {0, 0, 2}, {1, 1, 1})->isTrigger = true;
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, (1 << 1) | (1 << 2)));
    EXPECT_EQ(hit.collider->name(), "near");
    // The box is 1 deep around z = 5, so its front face is at 4.5. The normal points back at the
    // ray, hence -1 on z.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4);
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, 1 << 2));
    EXPECT_EQ(hit.collider->name(), "far");
    EXPECT_FALSE(Physics::Raycast(ray, hit, 4, 1 << 1));  // too short
    // The default arguments take in layer 0 and triggers, so the ghost now wins. Ignoring triggers
    // in the next cast brings back "near".
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->name(), "ghost");
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "near");
}

TEST_F(QueriesTest, CameraRaysPassThroughTheScreenPoints) {
    GameObject* eye = Place("eye", {0, 2, -10}, {10, 0, 0});
    auto* camera = eye->AddComponent<Camera>();
    Ray centre = camera->ScreenPointToRay({360, 640});
    // {360, 640} is the middle of the screen, so its ray must equal the camera's forward
    // direction, turned by the same 10 degrees.
    EXPECT_NEAR(glm::distance(centre.direction, Euler(10, 0, 0) * kForward), 0, 1e-5);
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2, 1, 3), glm::vec3(-4, -1, 20)}) {
        glm::vec3 s = camera->WorldToScreenPoint(p);
        Ray ray = camera->ScreenPointToRay({s.x, s.y});
        // This is the point of the ray closest to p, so its distance from p is how far the ray
        // misses it. The formula needs a direction of unit length.
        glm::vec3 along = ray.origin + ray.direction * glm::dot(p - ray.origin, ray.direction);
        EXPECT_NEAR(glm::distance(along, p), 0, 1e-3) << p;
    }
    // A wider view shows the same point nearer the centre.
    glm::vec3 before = camera->WorldToScreenPoint({2, 2, 0});
    camera->fieldOfView = 90;
    // The point lies right of the centre, so moving nearer to the centre means a smaller x.
    EXPECT_LT(camera->WorldToScreenPoint({2, 2, 0}).x, before.x);
}

// The list is shared by all recorders so that it keeps the order of clicks across objects. It
// therefore outlives each test and has to be cleared before the next.
struct ClickRecorder : Component, IPointerClickHandler {
    void OnPointerClick(const PointerEventData&) override { clicks.push_back(name()); }
    static inline std::vector<std::string> clicks;
};

class ClickTest : public WorldTest {
protected:
    ClickTest() {
        ClickRecorder::clicks.clear();
        GameObject* eye = Place("Main Camera", {0, 1, -10});
        eye->tag = "MainCamera";
        eye->AddComponent<Camera>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* view = GameObject::Create("world", canvas);
        // Anchors in opposite corners stretch the view over the canvas, so points projected by the
        // camera can serve as tap positions.
        view->transform()->anchorMin = {0, 0};
        view->transform()->anchorMax = {1, 1};
        view->AddComponent<WorldView>();
    }
    Vector2 ScreenOf(glm::vec3 p) {
        glm::vec3 s = Camera::main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    GameObject* canvas;
};

TEST_F(ClickTest, AClickReachesTheObjectWhoseColliderIsUnderThePointer) {
    Block("left", {-2, 1, 0}, {1, 2, 1})->gameObject()->AddComponent<ClickRecorder>();
    Block("right", {2, 1, 0}, {1, 2, 1})->gameObject()->AddComponent<ClickRecorder>();
    h.Step();
    ScriptedInput input;
    // The third tap falls in the gap between the boxes, which cover x from -2.5 to -1.5 and from
    // 1.5 to 2.5. It must add nothing to the list.
    input.Tap(ScreenOf({2, 1, 0})).Wait(1).Tap(ScreenOf({-2, 1.5f, 0})).Wait(1).Tap(ScreenOf({0, 1, 0}));
    h.Step(8);
    EXPECT_EQ(ClickRecorder::clicks, (std::vector<std::string>{"right", "left"}));
}

TEST_F(ClickTest, AClickOnAChildColliderReachesTheHandlerAbove) {
    GameObject* avatar = Place("avatar", {0, 0, 0});
    // The handler sits on the parent, which has no collider, and the collider on the child, which
    // has no handler. The recorded name shows which of the two received the click.
    avatar->AddComponent<ClickRecorder>();
    GameObject* body = GameObject::Create("body", avatar);
    Transform3D(body->transform()).SetLocalPosition({0, 1, 0});
    body->AddComponent<SphereCollider>();
    h.Step();
    ScriptedInput input;
    input.Tap(ScreenOf({0, 1, 0}));
    h.Step(3);
    EXPECT_EQ(ClickRecorder::clicks, (std::vector<std::string>{"avatar"}));
}

TEST_F(ClickTest, APanelOverTheViewTakesTheClick) {
    Block("crate", {0, 1, 0}, {2, 2, 2})->gameObject()->AddComponent<ClickRecorder>();
    // Created after the view on the same canvas, the panel lies over it. It has no click handler
    // of its own, yet its image still keeps the tap from the crate.
    GameObject* panel = GameObject::Create("panel", canvas);
    panel->transform()->anchorMin = {0, 0};
    panel->transform()->anchorMax = {1, 1};
    panel->AddComponent<Image>();
    h.Step();
    ScriptedInput input;
    input.Tap(ScreenOf({0, 1, 0}));
    h.Step(3);
    EXPECT_TRUE(ClickRecorder::clicks.empty());
}

// Each recorder has its own list here, unlike ClickRecorder, and it stores the other object's tag
// as it was when the contact began.
struct ContactRecorder : Component, IContactHandler {
    void OnContactBegin(const Contact& c) override { touched.push_back(c.other->gameObject()->tag); }
    std::vector<std::string> touched;
};

TEST_F(QueriesTest, ContactBeginsOnceWithTheOtherObjectsTag) {
    BoxCollider* sword = Block("sword", {0, 0, 0}, {0.2f, 1, 0.2f});
    auto* recorder = sword->gameObject()->AddComponent<ContactRecorder>();
    BoxCollider* orc = Block("orc", {5, 0, 0}, {1, 2, 1});
    orc->gameObject()->tag = "CanBeAttacked";
    BoxCollider* chest = Block("chest", {-5, 0, 0}, {1, 1, 1});
    chest->gameObject()->tag = "CanBeAttacked";
    chest->isTrigger = true;
    h.Step(2);
    EXPECT_TRUE(recorder->touched.empty());

    // The sword now covers x from 4.6 to 4.8, inside the orc's 4.5 to 5.5.
    Transform3D(sword->transform()).SetPosition({4.7f, 0, 0});
    h.Step(3);  // touching for three frames: one contact
    EXPECT_EQ(recorder->touched, (std::vector<std::string>{"CanBeAttacked"}));
    Transform3D(sword->transform()).SetPosition({0, 0, 0});
    // This frame apart ends the first contact. Without it the return to the orc would count as the
    // same touch going on.
    h.Step();
    Transform3D(sword->transform()).SetPosition({4.7f, 0, 0});
    h.Step();  // apart, then touching again: a second contact
    Transform3D(sword->transform()).SetPosition({-4.7f, 0, 0});
    h.Step();  // triggers count too
    EXPECT_EQ(recorder->touched.size(), 3u);
}

}  // namespace
}  // namespace engine::world
