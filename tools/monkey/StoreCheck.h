// The store file as the next start finds it after a kill: it opens and passes SQLite's integrity
// check, the gem count is not negative, and each saved line of a known shape (lists, dates, progress
// records, time stamps) parses the way the game reads it back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace monkey {

// What is wrong with the store file, one line each; empty when it is sound. A missing file is sound
// (nothing was saved yet).
std::vector<std::string> CheckStoreFile(const std::filesystem::path& file);

// What is wrong with one stored text value of `key`; empty when it has its key's shape or the key
// has no known shape.
std::string CheckStoredLine(const std::string& key, const std::string& value);

}  // namespace monkey
