/*
 * Checks that settings come from a JSON file and that the caller's default is used whenever the
 * file or a value cannot be. Tests write a file into a temporary folder, point Settings at it and
 * read values back. Logged messages and Settings::Problem tell the kinds of failure apart.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/data/settings.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "settings-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The stream is a temporary, so it is closed and the text written out before SetPath runs. The
    // path is the same on every call, yet the new text has to take effect.
    void Use(const std::string& text) {
        std::ofstream(dir_ / "settings.json") << text;
        Settings::SetPath(dir_ / "settings.json");
    }
    std::filesystem::path dir_;
    testing::Harness harness;
};

TEST_F(SettingsTest, ValuesFromTheFileDefaultsForTheRest) {
    Use(R"({"community_url": "https://chat.example/invite"})");
    EXPECT_EQ(Settings::GetString("community_url", "https://d"), "https://chat.example/invite");
    EXPECT_EQ(Settings::GetString("social_url", "https://d"), "https://d");
}

TEST_F(SettingsTest, ABrokenOrMissingFileOrAWrongTypeGivesTheDefault) {
    struct Case {
        const char* name;
        const char* text;
        const char* log;
    } cases[] = {
        {"does not parse", "{\"a\": ", "settings not read"},
        {"not an object", "[1, 2]", "not an object"},
        {"a number for a text", R"({"a": 5})", "setting 'a' is not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use(c.text);
        EXPECT_EQ(Settings::GetString("a", "fallback"), "fallback");
        EXPECT_TRUE(harness.Logged(c.log));
        // A file that was not read says why, so a server can refuse to start on defaults.
        EXPECT_EQ(Settings::Problem().empty(), std::string(c.name) == "a number for a text");
    }
    // A missing file is a normal state: defaults apply, no problem is reported and the root is an
    // empty object.
    Settings::SetPath(dir_ / "none.json");
    EXPECT_EQ(Settings::GetString("a", "fallback"), "fallback");
    EXPECT_EQ(Settings::Problem(), "");
    EXPECT_EQ(Settings::Root(), Json::object());
}

TEST_F(SettingsTest, TheDefaultFileLivesInTheConfigFolder) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // The values are copied because setenv may invalidate what getenv returned. The environment
    // belongs to the whole process, so it is put back at the end.
    std::string savedXdg = xdg ? xdg : "", savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(Settings::DefaultPath(), "/tmp/cfg/puzzle-trio/settings.json");
    // Without XDG_CONFIG_HOME the path falls back to .config below HOME.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(Settings::DefaultPath(), "/home/someone/.config/puzzle-trio/settings.json");
    setenv("HOME", savedHome.c_str(), 1);
    if (xdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
}

}  // namespace
}  // namespace engine
