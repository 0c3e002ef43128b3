// Checks line-connect levels: the level text, the solution it records, that the end points alone
// admit exactly one full-board solution, and the consistency of the category and level tables.
#pragma once

#include <string>
#include <vector>

#include "tools/levels/level_tables.h"
#include "tools/levels/level_text.h"

namespace levels {

struct LevelCheck {
    std::string error;          // the first fault found; empty when the level is good
    long long searchNodes = 0;  // states the uniqueness search visited
};

// The recorded solution of a rows x cols board with `target` colours: every cell coloured 1..target,
// each colour two end points and one line of adjacent steps 1, 2, 3 ... of at least three cells,
// starting beside exactly one of its end points (both, for a line of three) and ending beside the other.
std::string CheckSolution(int rows, int cols, int target, const std::vector<CellPair>& cells);

LevelCheck CheckLevel(const LevelRow& level);

// Whole-table faults: duplicate ids, unknown categories, a Next chain that misses levels, category
// counts and level numbers that disagree with the rows.
std::vector<std::string> CheckTables(const std::vector<CategoryRow>& categories,
                                     const std::vector<LevelRow>& levels);

// CheckTables plus CheckLevel on every level, each fault prefixed by its level id.
std::vector<std::string> CheckLevelSet(const std::vector<CategoryRow>& categories,
                                       const std::vector<LevelRow>& levels);

// Reads "<configDir>/G003.json" and "<configDir>/G00301.json".
bool LoadLevelSet(const std::string& configDir, std::vector<CategoryRow>& categories,
                  std::vector<LevelRow>& levels, std::string& error);

}  // namespace levels
