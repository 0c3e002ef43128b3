// A headless display of 360 x 640 pixels (half the 720 x 1280 canvas) with a root canvas, and helpers
// to place boxes and read back pixels at canvas points.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/render/display.h"
#include "engine/testing/boxes.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"

namespace engine {
// Lives in the namespace of Color so that argument lookup finds it when a failed check streams a
// colour into its message.
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine

namespace engine::render_test {

// Compares red, green and blue but not alpha. The default tolerance is about 10 steps of 255 in a
// channel.
inline bool Near(Color a, Color b, float tolerance = 0.04f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

class RenderTest : public ::testing::Test {
protected:
    // Opens the display before the canvas is made. A failure is recorded without ending the
    // constructor, since a fatal check cannot return from one. Tests that need another size
    // replace the display and keep this root.
    RenderTest() {
        std::string error;
        Display::Options options;
        options.headless = true;
        options.width = 360;
        options.height = 640;
        display = Display::Open(options, error);
        EXPECT_TRUE(display) << error;
        root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
    }
    // The runtime is cleared while the display still exists, and the harness, declared first, goes
    // last.
    ~RenderTest() override {
        Runtime::Get().Reset();
        display.reset();
    }

    static GameObject* Box(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        return engine::testing::Box(name, parent, x, y, w, h);
    }
    // A null parent means the root canvas. The position is relative to the parent, not to the
    // canvas.
    Image* Solid(const std::string& name, float x, float y, float w, float h, Color color, GameObject* parent = nullptr) {
        auto* image = Box(name, parent ? parent : root, x, y, w, h)->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // The first argument is the resource path. The object itself is named "sprite" in every case,
    // so it can't be told apart by name.
    Image* Sprite(const std::string& sprite, float x, float y, float w, float h) {
        auto* image = Box("sprite", root, x, y, w, h)->AddComponent<Image>();
        image->sprite = sprite;
        return image;
    }
    // Takes canvas units with y upwards, not output pixels.
    Color Pixel(float x, float y) { return display->ReadPixel({x, y}); }

    testing::Harness h;
    std::unique_ptr<Display> display;
    GameObject* root = nullptr;
};

}  // namespace engine::render_test
