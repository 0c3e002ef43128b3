/*
 * Checks the built-in meshes as plain geometry, then the drawing of a world inside the UI. The
 * drawing tests open a headless display, put a camera and a WorldView on a canvas, step a frame so
 * the view sees the scene, render, and read pixels back at projected world points. Labels are
 * checked through the UI objects the view keeps for them, without rendering. The display is opened
 * before the scene is built and must outlive it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/render/display.h"
#include "engine/ui/graphic.h"
#include "engine/world/camera.h"
#include "engine/world/mesh.h"
#include "engine/world/mesh_renderer.h"
#include "engine/world/world_overlay.h"
#include "engine/world/world_view.h"
#include "tests/engine/render/render_fixture.h"
#include "world_fixture.h"

namespace engine::world {
namespace {

using render_test::Near;

TEST(Meshes, EveryFaceOfTheClosedShapesPointsOutward) {
    // The plane is left out because an open sheet has no inside to point away from.
    for (const char* name : {"cube", "sphere", "cylinder", "cone", "capsule", "wedge"}) {
        const Mesh3D* mesh = FindMesh(name);
        ASSERT_TRUE(mesh) << name;
        EXPECT_EQ(mesh->indices.size(), mesh->triangleCount() * 3) << name;
        glm::vec3 inside(0);
        // The mean of the vertices lies inside each of these convex shapes, even when corners are
        // repeated and weigh more.
        for (glm::vec3 p : mesh->positions) inside += p / float(mesh->positions.size());
        for (size_t t = 0; t < mesh->triangleCount(); ++t) {
            glm::vec3 a = mesh->positions[mesh->indices[3 * t]], b = mesh->positions[mesh->indices[3 * t + 1]],
                      c = mesh->positions[mesh->indices[3 * t + 2]];
            // The cross product gives the normal that follows from the order of the corners, and
            // the other vector leads from the inside to the middle of the face. A positive product
            // means outward; the strict comparison also rejects a triangle with no area, whose
            // normal is zero.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.f - inside), 0) << name << " face " << t;
        }
    }
    EXPECT_EQ(FindMesh("teapot"), nullptr);
    EXPECT_GT(FindMesh("plane")->triangleCount(), 100u);
}

class WorldViewTest : public WorldTest {
protected:
    WorldViewTest() {
        std::string error;
        // Screen points in these tests are not pixels of this buffer: the middle is {360, 640} and
        // y = 1270 is near the top, with y growing upward.
        display = Display::Open({.headless = true, .width = 360, .height = 640}, error);
        // A constructor cannot use ASSERT, which returns from its function, so a failed opening is
        // reported here and the constructor runs on.
        EXPECT_TRUE(display) << error;
        GameObject* eye = Place("Main Camera", {0, 2, -8}, {10, 0, 0});
        eye->tag = "MainCamera";
        camera = eye->AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 1, 1};
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* viewObject = GameObject::Create("world", canvas);
        viewObject->transform()->anchorMin = {0, 0};
        viewObject->transform()->anchorMax = {1, 1};
        view = viewObject->AddComponent<WorldView>();
        view->ambient = 1;  // colours come out as set
    }
    ~WorldViewTest() override {
        // The base destructor resets the runtime too, but only after this class's members are
        // gone. Resetting here removes the scene while the display still exists.
        Runtime::Get().Reset();
        display.reset();
    }
    // The mesh name also becomes the object's name, so two cubes in one scene share theirs.
    MeshRenderer* Shape(const char* mesh, glm::vec3 position, Color color, glm::vec3 scale = glm::vec3(1)) {
        GameObject* go = Place(mesh, position);
        go->transform()->localScale = ToVector3(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->color = color;
        return r;
    }
    Vector2 ScreenOf(glm::vec3 p) {
        glm::vec3 s = camera->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // Gives whatever the last Render left at the projected point, which is the front surface there
    // and not necessarily the object at `world`.
    Color Pixel(glm::vec3 world) { return display->ReadPixel(ScreenOf(world)); }

    std::unique_ptr<Display> display;
    Camera* camera;
    GameObject* canvas;
    WorldView* view;
};

TEST_F(WorldViewTest, ShapesDrawInTheirColoursOverTheSky) {
    Shape("cube", {-1.5f, 1, 0}, {1, 0, 0, 1});
    Shape("sphere", {1.5f, 1, 0}, {0, 1, 0, 1});
    h.Step();
    display->Render();
    EXPECT_TRUE(Near(Pixel({-1.5f, 1, 0}), {1, 0, 0, 1})) << display->ReadPixel(ScreenOf({-1.5f, 1, 0})).r;
    EXPECT_TRUE(Near(Pixel({1.5f, 1, 0}), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(display->ReadPixel({360, 1270}), {0, 0, 1, 1}));  // top of the view: sky
    EXPECT_GT(view->lastTriangleCount(), 0u);
}

TEST_F(WorldViewTest, NearerObjectsCoverFartherOnesAndGroundLiesUnderAll) {
    Shape("cube", {0, 1, 4}, {1, 0, 0, 1}, glm::vec3(3));
    Shape("cube", {0, 1, 0}, {0, 1, 0, 1});
    MeshRenderer* ground = Shape("plane", {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1}, {40, 1, 40});
    // A plane also shows its secondary colour, so both are made equal to read one grey wherever
    // the pixel falls.
    ground->secondaryColor = ground->color;
    ground->queue = 0;
    h.Step();
    display->Render();
    EXPECT_TRUE(Near(Pixel({0, 1, 0}), {0, 1, 0, 1}));
    // This point is on the front face of the large cube, at z = 4 - 1.5 = 2.5. Seen from the
    // camera it is clear of the small cube, which reaches only 0.5 to the side.
    EXPECT_TRUE(Near(Pixel({1.3f, 2.2f, 2.5f}), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(Pixel({0, 0, -3}), {0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(WorldViewTest, ObjectsBehindTheCameraOrCutByTheNearPlaneDrawSafely) {
    Shape("cube", {0, 2, -12}, {1, 0, 0, 1});  // behind
    // The camera is at z = -8 and this ground runs far past it on both sides, so part of it has to
    // be cut at the near plane.
    MeshRenderer* ground = Shape("plane", {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1}, {400, 1, 400});  // under the camera
    ground->secondaryColor = ground->color;
    h.Step();
    display->Render();
    EXPECT_TRUE(Near(display->ReadPixel({360, 40}), {0.5f, 0.5f, 0.5f, 1}));
    EXPECT_LE(view->lastTriangleCount(), FindMesh("plane")->triangleCount());  // nothing of the cube
}

TEST_F(WorldViewTest, LabelsHangOverTheirObjectsAndShrinkWithDistance) {
    // Seen from z = -8 the three labels are 8 and 28 units ahead and 12 units behind.
    GameObject* nearLabel = Place("near", {0, 1, 0});
    nearLabel->AddComponent<WorldText>()->text = "Ann";
    GameObject* farLabel = Place("far", {0, 1, 20});
    farLabel->AddComponent<WorldText>()->text = "Bob";
    GameObject* behind = Place("behind", {0, 1, -20});
    behind->AddComponent<WorldText>()->text = "Cid";
    h.Step();
    // The view keeps a child for each WorldText, named after its object with " (label)" added.
    GameObject* nearMirror = view->gameObject()->Find("near (label)");
    GameObject* farMirror = view->gameObject()->Find("far (label)");
    ASSERT_TRUE(nearMirror && farMirror);
    // The label behind the camera keeps its UI object and is only switched off, so Find must
    // return inactive children as well.
    EXPECT_FALSE(view->gameObject()->Find("behind (label)")->activeSelf());
    EXPECT_EQ(nearMirror->GetComponent<Text>()->text, "Ann");
    // With rich text off, markup characters in a label are shown as they are.
    EXPECT_FALSE(nearMirror->GetComponent<Text>()->richText);
    EXPECT_GT(nearMirror->transform()->localScale.x, farMirror->transform()->localScale.x);
    Vector2 at = ScreenOf({0, 1, 0});
    EXPECT_NEAR(nearMirror->transform()->position().x, at.x, 0.01f);
    EXPECT_NEAR(nearMirror->transform()->position().y, at.y, 0.01f);
    EXPECT_GT(nearMirror->GetSiblingIndex(), farMirror->GetSiblingIndex());  // nearer draws later

    DestroyImmediate(nearLabel);
    // Only the world object was destroyed; the view has to notice this while stepping and drop the
    // matching child.
    h.Step(2);
    EXPECT_EQ(view->gameObject()->Find("near (label)"), nullptr);
}

// The picture is for a person to look at: the test itself checks only that it could be saved.
TEST_F(WorldViewTest, WriteAPicture) {
    MeshRenderer* ground = Shape("plane", {0, 0, 0}, Color::FromBytes(120, 170, 90), {30, 1, 30});
    ground->secondaryColor = Color::FromBytes(105, 155, 80);
    ground->queue = 0;
    Shape("capsule", {-1, 1, 0}, Color::FromBytes(60, 120, 220), {0.6f, 0.9f, 0.6f});
    Shape("cube", {1.5f, 0.5f, 1}, Color::FromBytes(170, 110, 60));
    Shape("cone", {0, 1.5f, 6}, Color::FromBytes(40, 110, 50), {2, 3, 2});
    Shape("wedge", {-3, 0.5f, 3}, Color::FromBytes(200, 200, 200));
    GameObject* tag = Place("label", {-1, 2.2f, 0});
    tag->AddComponent<WorldText>()->text = "Ann";
    GameObject* bar = Place("bar", {1.5f, 1.4f, 1});
    bar->AddComponent<WorldBar>()->value = 0.4f;
    // Below the full ambient light set by the fixture, so that shading brings out the shapes.
    view->ambient = 0.55f;
    h.Step();
    display->Render();
    auto folder = std::filesystem::path(::testing::TempDir()) / "world";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(display->Screenshot(folder / "world_view.png"));
}

}  // namespace
}  // namespace engine::world
