// An asset folder for tests: the shipped assets with the files of a fixture folder laid over them,
// folder by folder (a fixture "Scenes/MainScene.json" stands in for the shipped one, the rest of
// Scenes stays). Everything is linked, nothing copied. Resources read from it while it lives.
//
//   engine::testing::Harness harness;                     // first: it points Resources at assets/
//   engine::testing::AssetOverlay assets{"tests/fixtures/home"};
#pragma once

#include <filesystem>

namespace engine::testing {

class AssetOverlay {
public:
    explicit AssetOverlay(const std::filesystem::path& overlay);
    ~AssetOverlay();
    AssetOverlay(const AssetOverlay&) = delete;
    AssetOverlay& operator=(const AssetOverlay&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // A fixture folder of the source tree, "tests/fixtures/<name>".
    static std::filesystem::path Fixture(const std::string& name);

private:
    std::filesystem::path root_;
};

}  // namespace engine::testing
