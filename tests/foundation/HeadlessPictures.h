// Headless pictures for screen tests: a software display of a phone's proportions, and PNGs of it in
// the temp folder "trio-screens" for a person to look at. Open the display before the scene loads,
// and reset the runtime before it goes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/display.h"

// nullptr, with the reason in `error`, when no display can be made.
inline std::unique_ptr<engine::Display> OpenHeadlessDisplay(std::string& error) {
    engine::Display::Options options;
    options.headless = true;
    options.width = 450;
    options.height = 800;
    return engine::Display::Open(options, error);
}

inline const std::filesystem::path& PicturesFolder() {
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "trio-screens";
    std::filesystem::create_directories(folder);
    return folder;
}

class HeadlessPictures {
public:
    bool Open(std::string& error) {
        display = OpenHeadlessDisplay(error);
        return display != nullptr;
    }
    void Shot(const std::string& name) {
        ASSERT_TRUE(display);
        display->Render();
        EXPECT_TRUE(display->Screenshot(PicturesFolder() / (name + ".png")));
    }

    std::unique_ptr<engine::Display> display;
};
