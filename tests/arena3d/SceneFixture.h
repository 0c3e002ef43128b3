// What the 3D scene tests share: a headless runtime, objects by path from the scene's roots, world
// points on the screen, and a headless display for pictures written to the temp folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/display.h"
#include "engine/testing/harness.h"
#include "engine/world/camera.h"

namespace arena3d_test {

// Where the main camera shows a world point.
inline engine::Vector2 ScreenPointOf(glm::vec3 world) {
    glm::vec3 s = engine::world::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// A headless display of a phone's shape; its pictures go to the temp folder.
inline std::unique_ptr<engine::Display> OpenHeadlessDisplay(int width = 450, int height = 800) {
    std::string error;
    std::unique_ptr<engine::Display> display = engine::Display::Open({.headless = true, .width = width, .height = height}, error);
    EXPECT_TRUE(display) << error;
    return display;
}
inline void TakePicture(engine::Display& display, const std::string& name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "trio-screens";
    std::filesystem::create_directories(folder);
    display.Render();
    EXPECT_TRUE(display.Screenshot(folder / (name + ".png")));
}

class SceneTest : public ::testing::Test {
protected:
    ~SceneTest() override {
        engine::Runtime::Get().Reset();
        display.reset();
    }

    engine::GameObject* Find(const std::string& path) {
        for (engine::GameObject* root : engine::AllRootObjects()) {
            if (path == root->name) return root;
            if (path.rfind(root->name + "/", 0) == 0)
                if (engine::GameObject* o = root->Find(path.substr(root->name.size() + 1))) return o;
        }
        return nullptr;
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }

    engine::Vector2 ScreenOf(glm::vec3 world) { return ScreenPointOf(world); }

    void OpenDisplay() {
        display = OpenHeadlessDisplay();
        ASSERT_TRUE(display);
    }
    void Shot(const std::string& name) { TakePicture(*display, name); }

    engine::testing::Harness h;
    std::unique_ptr<engine::Display> display;
};

}  // namespace arena3d_test
