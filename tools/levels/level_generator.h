// Makes line-connect puzzles: fills a board with random non-crossing lines and keeps the filling only
// when its end points alone admit exactly one full-board solution. Deterministic for a given seed.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/levels/level_text.h"

namespace levels {

struct GeneratedLevel {
    int rows = 0;
    int cols = 0;
    int colors = 0;
    std::vector<CellPair> cells;  // the level text's pairs
};

class LevelGenerator {
  public:
    explicit LevelGenerator(std::uint32_t seed) : random_(seed) {}

    // A board with between minColors and maxColors colours. Gives up after `attempts` fillings; a
    // filling whose proof needs more than `nodeBudget` search states is dropped as well, which keeps
    // the shipped set quick to check.
    std::optional<GeneratedLevel> Generate(int rows, int cols, int minColors, int maxColors, int attempts,
                                           long long nodeBudget);

  private:
    int Below(int bound) { return static_cast<int>(random_() % static_cast<std::uint32_t>(bound)); }
    using Line = std::vector<int>;
    std::optional<std::vector<Line>> RandomFilling(int rows, int cols, int colors);

    std::mt19937 random_;
};

// The level text's pairs for lines that fill a board: line i gets colour i + 1, and its orders run
// from its first cell (an end point, order 0) to its last.
std::vector<CellPair> NumberLines(int cells, const std::vector<std::vector<int>>& lines);

// The same key for two boards whose end points differ only by a rotation, a reflection or the
// numbering of colours.
std::string EndPointKey(int rows, int cols, const std::vector<CellPair>& cells);

}  // namespace levels
