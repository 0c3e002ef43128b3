// The demo scene in a headless runtime, played with scripted pointer and key input.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../SceneFixture.h"
#include "arena3d/demo/ChestController.h"
#include "arena3d/demo/OrcController.h"
#include "arena3d/demo/PlayerController.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/scripted_input.h"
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

class DemoTest : public arena3d_test::SceneTest {
protected:
    DemoTest() { EXPECT_TRUE(engine::SceneManager::LoadBuildList()); }

    void EnterDemo() {
        engine::SceneManager::LoadScene("DemoScene");
        h.Step(20);  // load, wake and settle on the ground
        ASSERT_TRUE(player()) << "no player in the demo scene";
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

    // Stands the player back, so that the orc, the chest and its treasure are in sight.
    void StepBackBeforeBoth() {
        Transform3D self(player()->transform());
        self.SetPosition({0.25f, playerPosition().y, 1.2f});
        self.SetRotation(engine::world::Euler(0, 0, 0));
        h.Step(30);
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

    static constexpr float kStickRange = 110;
    static constexpr int kSwingFrames = 60;
    static constexpr Vector2 kOpenGround{360, 760};
};

}  // namespace demo_test
