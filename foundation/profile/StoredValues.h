// Reading the store's numbers, comma-joined lists and dates. A value that does not have its form, or a
// number outside the range the game can reach, is logged with its key and read as the default for this
// run; it is rewritten when the game next stores it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/time.h"

namespace StoredValues {

// Whether `value`, read from `key`, lies in [min, max]; a value outside is logged once per key.
bool InRange(const std::string& key, double value, double min, double max);
// The integer stored under `key` when it lies in [min, max]; `defaultValue` when it is absent, of
// another type or out of range.
int ReadInt(const std::string& key, int defaultValue, int min, int max);
// a + b without overflow: held at the int range's ends. Counters grow through it.
int SaturatingAdd(int a, int b);

// The list stored under `key` as numbers; `defaultText` ("0,0,0") when absent or malformed.
std::vector<int> ReadIntList(const std::string& key, const std::string& defaultText);
// Parses a stored list; false when an entry is not a number.
bool ParseIntList(const std::string& text, std::vector<int>& out);
std::string JoinInts(const std::vector<int>& values, size_t count);
// A stored "yyyy-MM-dd" date at midnight; "-1" (and a malformed text, logged) read as now.
engine::DateTime ReadDate(const std::string& key, const std::string& text);

}  // namespace StoredValues
