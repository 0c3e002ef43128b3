// Reading the store's comma-joined lists and dates. A value that does not have its form is logged with
// its key and read as the default for this run; it is rewritten when the game next stores it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/time.h"

namespace StoredValues {

// The list stored under `key` as numbers; `defaultText` ("0,0,0") when absent or malformed.
std::vector<int> ReadIntList(const std::string& key, const std::string& defaultText);
// Parses a stored list; false when an entry is not a number.
bool ParseIntList(const std::string& text, std::vector<int>& out);
std::string JoinInts(const std::vector<int>& values, size_t count);
// A stored "yyyy-MM-dd" date at midnight; "-1" (and a malformed text, logged) read as now.
engine::DateTime ReadDate(const std::string& key, const std::string& text);

}  // namespace StoredValues
