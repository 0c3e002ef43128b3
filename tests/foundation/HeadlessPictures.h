// Headless pictures for screen tests: a software display the size of the app's window, and PNGs of
// it in the temp folder "trio-screens" for a person to look at. Open it before the scene loads; the
// fixture resets the runtime before the display goes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/display.h"

class HeadlessPictures {
public:
    // Empty, with the reason in `error`, when no display can be made.
    bool Open(std::string& error) {
        engine::Display::Options options;
        options.headless = true;
        options.width = 450;
        options.height = 800;
        display = engine::Display::Open(options, error);
        if (display) std::filesystem::create_directories(folder);
        return display != nullptr;
    }
    void Shot(const std::string& name) {
        ASSERT_TRUE(display);
        display->Render();
        EXPECT_TRUE(display->Screenshot(folder / (name + ".png")));
    }

    std::filesystem::path folder = std::filesystem::temp_directory_path() / "trio-screens";
    std::unique_ptr<engine::Display> display;
};
