/*
 * Checks levels one at a time and the two tables as a whole. CheckLevel goes from cheap to costly:
 * board size, text, recorded solution, then a search that sees the end points alone. It stops at
 * the first fault because each step relies on the one before, whereas CheckTables gathers all the
 * faults it finds. CheckLevelSet joins both lists, and LoadLevelSet reads the tables they work on.
 */
#include "tools/levels/level_checker.h"

#include <cstdlib>
#include <map>
#include <set>

#include "tools/levels/level_solver.h"

namespace levels {
namespace {

constexpr int kMaxStars = 5;  // the category card shows up to five stars

// The cells of one colour, as indexes counted row by row. Cells of order 0 are end points and go
// to `ends`; the others are filed under their order, which must be unique.
struct ColorCells {
    std::vector<int> ends;
    std::map<int, int> cellByOrder;
};

// Comparing rows as well as indexes keeps the board from wrapping round: with 4 columns, cells 3
// and 4 differ by one but lie in different rows and are not adjacent.
bool Adjacent(int a, int b, int cols) {
    const int rowA = a / cols;
    const int rowB = b / cols;
    return (rowA == rowB && std::abs(a - b) == 1) || (a % cols == b % cols && std::abs(rowA - rowB) == 1);
}

// Returns the first fault of one colour's line, or an empty string. The end point count is tested
// first because ends[0] and ends[1] are read further down.
std::string CheckLine(int color, const ColorCells& line, int cols) {
    const std::string name = "colour " + std::to_string(color);
    if (line.ends.size() != 2)
        return name + " has " + std::to_string(line.ends.size()) + " end points, not 2";
    if (line.cellByOrder.empty()) return name + " has fewer than three cells";
    // The orders are distinct, so if all of 1..size are present there is no room for a negative or
    // larger one. Orders {1, 2, 4} have size 3 and fail at the missing 3.
    const int last = static_cast<int>(line.cellByOrder.size());
    for (int order = 1; order <= last; ++order) {
        if (!line.cellByOrder.count(order)) return name + ": order " + std::to_string(order) + " is missing";
    }
    for (int order = 1; order < last; ++order) {
        if (!Adjacent(line.cellByOrder.at(order), line.cellByOrder.at(order + 1), cols)) {
            return name + ": cells " + std::to_string(order) + " and " + std::to_string(order + 1) +
                   " are not adjacent";
        }
    }
    const int first = line.cellByOrder.at(1);
    const bool touchA = Adjacent(line.ends[0], first, cols);
    const bool touchB = Adjacent(line.ends[1], first, cols);
    const int tail = line.cellByOrder.at(last);
    // A single middle cell is both start and tail of the line, so it must touch both end points,
    // which the test for longer lines would refuse.
    if (last == 1) {
        if (!touchA || !touchB) return name + ": its middle cell does not touch both end points";
        return "";
    }
    // Equality catches both bad cases, touching neither end point and touching both. After it, the
    // end point that cell 1 does not touch is the one the tail has to reach.
    if (touchA == touchB) return name + ": cell 1 must touch exactly one end point";
    if (!Adjacent(touchA ? line.ends[1] : line.ends[0], tail, cols)) {
        return name + ": the line does not reach its second end point";
    }
    return "";
}

}  // namespace

// Verifies the recorded solution without searching. Sizes are compared as long long so that a huge
// board can't overflow the product.
std::string CheckSolution(int rows, int cols, int target, const std::vector<CellPair>& cells) {
    if (rows < 1 || cols < 1) return "board size must be positive";
    const long long count = static_cast<long long>(rows) * cols;
    if (static_cast<long long>(cells.size()) != count) {
        return "text has " + std::to_string(cells.size()) + " cells, board has " + std::to_string(count);
    }
    // Each colour needs at least three cells, so a 5x5 board takes at most 8 colours. This also
    // bounds the size of the vector allocated next.
    if (target < 1 || target * 3LL > count)
        return "Target " + std::to_string(target) + " does not fit the board";
    // One extra slot lets colours index the vector directly; slot 0 stays unused.
    std::vector<ColorCells> lines(static_cast<std::size_t>(target) + 1);
    for (int i = 0; i < static_cast<int>(count); ++i) {
        const CellPair& cell = cells[i];
        if (cell.color < 1 || cell.color > target) {
            return "cell " + std::to_string(i) + ": colour " + std::to_string(cell.color) +
                   " is outside 1.." + std::to_string(target);
        }
        ColorCells& line = lines[cell.color];
        if (cell.order == 0) {
            line.ends.push_back(i);
        } else if (!line.cellByOrder.emplace(cell.order, i).second) {
            return "colour " + std::to_string(cell.color) + ": order " + std::to_string(cell.order) +
                   " appears twice";
        }
    }
    // A colour that never occurs on the board is caught here too, as a line with 0 end points.
    for (int color = 1; color <= target; ++color) {
        std::string error = CheckLine(color, lines[color], cols);
        if (!error.empty()) return error;
    }
    return "";
}

LevelCheck CheckLevel(const LevelRow& level) {
    LevelCheck check;
    // The size is tested before the solver is built, whose limit is kMaxCells.
    if (level.Row < 1 || level.Col < 1 ||
        static_cast<long long>(level.Row) * level.Col > LevelSolver::kMaxCells) {
        check.error =
            "board " + std::to_string(level.Row) + "x" + std::to_string(level.Col) + " is not supported";
        return check;
    }
    std::vector<CellPair> cells;
    if (!ParseLevelText(level.Maps, cells, check.error)) return check;
    check.error = CheckSolution(level.Row, level.Col, level.Target, cells);
    if (!check.error.empty()) return check;

    LevelSolver solver(level.Row, level.Col, EndPointColors(cells));
    // Counting up to two is enough to tell none, one and several apart. searchNodes stays 0 for a
    // level that failed an earlier step.
    const int solutions = solver.CountSolutions(2);
    check.searchNodes = solver.Nodes();
    if (solutions == 0) check.error = "the end points admit no full-board solution";
    if (solutions > 1) check.error = "the end points admit more than one solution";
    return check;
}

// The maps hold pointers into the two vectors, which stay unchanged throughout. Of rows with the
// same ID, the first is kept for lookups.
std::vector<std::string> CheckTables(const std::vector<CategoryRow>& categories,
                                     const std::vector<LevelRow>& levels) {
    std::vector<std::string> faults;
    std::map<int, const CategoryRow*> categoryById;
    for (const CategoryRow& category : categories) {
        const std::string name = "category " + std::to_string(category.ID);
        if (!categoryById.emplace(category.ID, &category).second) faults.push_back(name + ": duplicate ID");
        if (category.Star < 0 || category.Star > kMaxStars) faults.push_back(name + ": Star outside 0..5");
        if (category.Lang.empty()) faults.push_back(name + ": Lang is empty");
    }

    std::map<int, const LevelRow*> levelById;
    std::map<int, int> levelsInCategory;
    for (const LevelRow& level : levels) {
        const std::string name = "level " + std::to_string(level.ID);
        if (!levelById.emplace(level.ID, &level).second) faults.push_back(name + ": duplicate ID");
        if (!categoryById.count(level.G003)) {
            faults.push_back(name + ": unknown category " + std::to_string(level.G003));
            // A level without a known category takes no number, so it can't shift the expected
            // numbers of the others.
            continue;
        }
        // The menu counts a category's progress by table position, so the shown number must match it.
        const int position = ++levelsInCategory[level.G003];
        if (level.Level != position) {
            faults.push_back(name + ": Level " + std::to_string(level.Level) + " but it is number " +
                             std::to_string(position) + " of its category");
        }
        if (level.Award < 0) faults.push_back(name + ": negative Award");
    }
    // Next may name a level further down the table, so this waits until all ids have been
    // collected.
    for (const LevelRow& level : levels) {
        if (!levelById.count(level.Next)) {
            faults.push_back("level " + std::to_string(level.ID) + ": Next " + std::to_string(level.Next) +
                             " names no level");
        }
    }
    for (const CategoryRow& category : categories) {
        // A category no level belongs to gets a count of 0 from the map here.
        const int found = levelsInCategory[category.ID];
        if (category.Count != found) {
            faults.push_back("category " + std::to_string(category.ID) + ": Count " +
                             std::to_string(category.Count) + " but " + std::to_string(found) + " levels");
        }
    }
    if (!levels.empty()) {
        std::set<int> reached;
        // Follows Next from the first level; inserting a level already reached fails, so a loop
        // ends the walk, as does a Next that names no level. With 1 to 2, 2 to 1 and 3 to 1, the
        // walk reaches 2 of 3 levels.
        for (auto it = levelById.find(levels.front().ID);
             it != levelById.end() && reached.insert(it->first).second;
             it = levelById.find(it->second->Next)) {
        }
        // The comparison is with distinct ids, so a duplicate row, reported above, does not count
        // as missed.
        if (reached.size() != levelById.size()) {
            faults.push_back("the Next chain from level " + std::to_string(levels.front().ID) + " reaches " +
                             std::to_string(reached.size()) + " of " + std::to_string(levelById.size()) +
                             " levels");
        }
    }
    return faults;
}

std::vector<std::string> CheckLevelSet(const std::vector<CategoryRow>& categories,
                                       const std::vector<LevelRow>& levels) {
    std::vector<std::string> faults = CheckTables(categories, levels);
    for (const LevelRow& level : levels) {
        const LevelCheck check = CheckLevel(level);
        if (!check.error.empty()) faults.push_back("level " + std::to_string(level.ID) + ": " + check.error);
    }
    return faults;
}

// Returns false at the first failure. If the level table is the one that fails, `categories` has
// already been parsed.
bool LoadLevelSet(const std::string& configDir, std::vector<CategoryRow>& categories,
                  std::vector<LevelRow>& levels, std::string& error) {
    std::string text;
    if (!ReadTextFile(configDir + "/G003.json", text, error)) return false;
    if (!ParseCategoryTable(text, categories, error)) {
        error = "G003.json: " + error;
        return false;
    }
    if (!ReadTextFile(configDir + "/G00301.json", text, error)) return false;
    if (!ParseLevelTable(text, levels, error)) {
        error = "G00301.json: " + error;
        return false;
    }
    return true;
}

}  // namespace levels
