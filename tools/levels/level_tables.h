// The two line-connect tables, "Config/G003" (categories) and "Config/G00301" (levels): rows as plain
// structs, read from and written to the table format, a JSON array of flat objects, one per line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/ConfigRecords.h"

namespace levels {

// The rows are the game's own table records.
using CategoryRow = G3CateroryModel;
using LevelRow = LevelModel;

// A missing key keeps the field's default; a key holding the wrong kind of value is an error.
bool ParseCategoryTable(std::string_view json, std::vector<CategoryRow>& rows, std::string& error);
bool ParseLevelTable(std::string_view json, std::vector<LevelRow>& rows, std::string& error);

std::string FormatCategoryTable(const std::vector<CategoryRow>& rows);
std::string FormatLevelTable(const std::vector<LevelRow>& rows);

bool ReadTextFile(const std::string& path, std::string& text, std::string& error);
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace levels
