// Shared by the store tests: a temporary folder, captured log lines, and a clean store per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/sqlite_backend.h"
#include "engine/data/store.h"

namespace engine::store_test {

// A subclass that overrides SetUp or TearDown has to call these versions too, since the folder,
// the log capture and the reset of the global store all live here.
class StoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "store-test-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so it needs a writable buffer, and
        // the folder's real name is known only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The lambda captures this fixture, so the previous sink has to be back in place before
        // the fixture is destroyed.
        previousSink_ = Debug::SetSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) errors_.emplace_back(message);
            if (level == LogLevel::Warning) warnings_.emplace_back(message);
        });
    }

    void TearDown() override {
        // The hook is global. A test that stops early at a failed ASSERT never reaches its own
        // reset, and its hook would make saves fail in the next test.
        detail::sqliteCommitHook = nullptr;
        // Swapping in a memory backend comes before the folder is removed, so the store no longer
        // works on a file that is about to vanish.
        PlayerPrefs::Open(MakeMemoryBackend());
        Debug::SetSink(previousSink_);
        std::filesystem::remove_all(dir_);
    }

    std::string Path(const std::string& name = "prefs.db") const { return (dir_ / name).string(); }

    // Drops the current backend unsaved and loads the file again.
    void Reopen() { PlayerPrefs::Open(MakeSqliteBackend(Path())); }

    bool ErrorMentions(const std::string& fragment) const {
        for (const auto& line : errors_) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path dir_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;

  private:
    Debug::Sink previousSink_;
};

}  // namespace engine::store_test
