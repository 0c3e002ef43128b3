// The demo scene in a headless runtime, played with scripted pointer and key input, with a headless
// display for pictures.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "arena3d/demo/ChestController.h"
#include "arena3d/demo/OrcController.h"
#include "arena3d/demo/PlayerController.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/scripted_input.h"
#include "engine/render/display.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "engine/world/camera.h"
#include "engine/world/transform3d.h"

namespace demo_test {

using engine::GameObject;
using engine::ScriptedInput;
using engine::Vector2;
using engine::world::Transform3D;

inline constexpr const char* kWalletAddress = "0x3f5ce5fbfe3e9af3971dd833d26ba9b5c936f0be";

class DemoTest : public ::testing::Test {
protected:
    DemoTest() { EXPECT_TRUE(engine::SceneManager::LoadBuildList()); }
    ~DemoTest() override {
        engine::Runtime::Get().Reset();
        display.reset();
    }

    void EnterDemo() {
        engine::SceneManager::LoadScene("DemoScene");
        h.Step(20);  // load, wake and settle on the ground
        ASSERT_TRUE(player()) << "no player in the demo scene";
    }

    GameObject* Find(const std::string& path) {
        for (GameObject* root : engine::AllRootObjects()) {
            if (path == root->name) return root;
            if (path.rfind(root->name + "/", 0) == 0)
                if (GameObject* o = root->Find(path.substr(root->name.size() + 1))) return o;
        }
        return nullptr;
    }
    PlayerController* player() { return engine::FindObjectOfType<PlayerController>(); }
    OrcController* orc() { return engine::FindObjectOfType<OrcController>(); }
    ChestController* chest() { return engine::FindObjectOfType<ChestController>(); }
    static glm::vec3 PositionOf(engine::Component* c) { return Transform3D(c->transform()).position(); }
    glm::vec3 playerPosition() { return PositionOf(player()); }
    float playerYaw() { return Transform3D(player()->transform()).eulerAngles().y; }

    // Stands the player `distance` in front of a target, facing it.
    void StandBefore(engine::Component* target, float distance) {
        glm::vec3 at = PositionOf(target);
        Transform3D self(player()->transform());
        self.SetPosition({at.x, playerPosition().y, at.z - distance});
        self.SetRotation(engine::world::Euler(0, 0, 0));
        h.Step(10);
    }

    // Holds a stick pushed by `deflection` (1 = its full range) for `frames`, then lets it go.
    void HoldStick(const std::string& stick, Vector2 deflection, int frames) {
        Vector2 centre;
        ASSERT_TRUE(ScriptedInput::FindTarget("Canvas/controls/" + stick, centre));
        ScriptedInput input;
        input.Press(centre).DragTo(centre + deflection * kStickRange, 2).Wait(frames).Release();
        h.Step(frames + 4);
    }

    // One press of the primary button on open ground in the picture, then time for the swing.
    void Swing(ScriptedInput& input) {
        input.Tap(kOpenGround);
        h.Step(kSwingFrames);
    }

    Vector2 ScreenOf(glm::vec3 world) {
        glm::vec3 s = engine::world::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    void OpenDisplay() {
        std::string error;
        display = engine::Display::Open({.headless = true, .width = 450, .height = 800}, error);
        ASSERT_TRUE(display) << error;
    }
    void Shot(const std::string& name) {
        std::filesystem::path folder = std::filesystem::temp_directory_path() / "trio-screens";
        std::filesystem::create_directories(folder);
        display->Render();
        EXPECT_TRUE(display->Screenshot(folder / (name + ".png")));
    }

    static constexpr float kStickRange = 110;
    static constexpr int kSwingFrames = 60;
    static constexpr Vector2 kOpenGround{360, 760};

    engine::testing::Harness h;
    std::unique_ptr<engine::Display> display;
};

}  // namespace demo_test
