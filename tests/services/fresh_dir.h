// A new empty folder under the system's temporary folder, unique to this process and call.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace services::test {

inline std::filesystem::path FreshDir(const std::string& name) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("trio-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace services::test
