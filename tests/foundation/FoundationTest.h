// A fresh headless runtime with the shipped tables loaded and the game's managers made anew.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/resources.h"
#include "engine/data/store.h"
#include "engine/testing/harness.h"
#include "foundation/progress/AchiveData.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/GM.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/progress/TaskData.h"

class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalEventHandle::ClearAll();
        AchiveData::Discard();
        TaskData::Discard();
        ASSERT_TRUE(Configs::LoadConfig());
        GM::GetInstance().Init();
    }
    void TearDown() override { GlobalEventHandle::ClearAll(); }

    engine::testing::Harness harness;
};

// An asset folder of its own for tests that change tables; removed at the end.
class TempAssets {
public:
    TempAssets() : root_(std::filesystem::temp_directory_path() / ("trio-tables-" + std::to_string(::getpid()) + "-" +
                                                                  std::to_string(counter_++))) {
        // A killed run of an earlier process with this id may have left the folder behind.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Config");
        for (auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TRIO_ASSETS_DIR) / "Config"))
            std::filesystem::copy_file(entry.path(), root_ / "Config" / entry.path().filename());
        previous_ = engine::Resources::Root();
        engine::Resources::SetRoot(root_);
    }
    ~TempAssets() {
        engine::Resources::SetRoot(previous_);
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& table, const std::string& text) {
        std::ofstream(root_ / "Config" / (table + ".json")) << text;
    }
    void Remove(const std::string& table) { std::filesystem::remove(root_ / "Config" / (table + ".json")); }
    // Puts every table of `folder` over the shipped one of the same name.
    void CopyOver(const std::filesystem::path& folder) {
        for (auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::copy_file(entry.path(), root_ / "Config" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path root_;
    std::filesystem::path previous_;
};
