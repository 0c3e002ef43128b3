/*
 * Checks how asset names are turned into files below a root folder, and what happens when a file
 * is absent, malformed or outside that root. Each test gets its own temporary folder with a few
 * small files, and failures are expected as empty results, for JSON along with a log entry.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/data/resources.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "resources-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "assets" / "Config");
        Write("assets/Config/both.json", R"({"from": "json"})");
        Write("assets/Config/both.txt", "from txt");
        Write("assets/Config/only.txt", "only txt");
        Write("assets/Config/plain", "plain");
        Write("assets/Config/bad.json", "{\n  \"a\": 1,\n  \"b\": \n}");
        // It exists one level above the root, so a refusal cannot be explained by a missing file.
        Write("secret.json", R"({"secret": true})");
        Resources::SetRoot(dir_ / "assets");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir_ / path) << text; }

    testing::Harness h;
    std::filesystem::path dir_;
};

TEST_F(ResourcesTest, LoadsTextTryingExtensionsInOrder) {
    // The .json file wins over the .txt file of the same name.
    EXPECT_EQ(Resources::LoadText("Config/both"), R"({"from": "json"})");
    EXPECT_EQ(Resources::LoadText("Config/only"), "only txt");
    EXPECT_EQ(Resources::LoadText("Config/plain"), "plain");
    EXPECT_EQ(Resources::LoadText("Config/none"), std::nullopt);
    EXPECT_EQ(Resources::LoadJson("Config/both"), Json::parse(R"({"from": "json"})"));
}

TEST_F(ResourcesTest, RefusesPathsLeavingTheAssetFolder) {
    // Each of these names an existing file outside (or back inside) the root.
    for (const std::string& path : std::vector<std::string>{"../secret", "Config/../../secret", "Config/../Config/both",
                             (dir_ / "secret").string()}) {
        // Even "Config/../Config/both", which ends inside the root, is refused.
        EXPECT_EQ(Resources::Locate(path, {".json"}), std::nullopt) << path;
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
    }
    EXPECT_EQ(Resources::Locate("", {".json"}), std::nullopt);
    // The same call with a plain path succeeds, which shows that the refusals above come from the
    // path.
    EXPECT_NE(Resources::Locate("Config/both", {".json"}), std::nullopt);
}

TEST_F(ResourcesTest, MalformedJsonIsLoggedWithFileAndPosition) {
    EXPECT_EQ(Resources::LoadJson("Config/bad"), std::nullopt);
    EXPECT_TRUE(h.Logged("bad.json: parse error at line 4, column 1"));
    EXPECT_EQ(Resources::LoadJson("Config/none"), std::nullopt);
    EXPECT_TRUE(h.Logged("'Config/none'"));
}

}  // namespace
}  // namespace engine
