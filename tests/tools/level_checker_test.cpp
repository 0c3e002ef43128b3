/*
 * Checks the level tools against each other and against hand-made faults. Small boards go through
 * CheckLevel as text, the solver's counts are compared with an exhaustive search, and a generated
 * level is passed back through the checker. The table tests then damage a good set in memory one
 * field at a time, and the last fixture loads the shipped tables before each of its tests. Board
 * text lists the cells row by row as pairs of colour and order, where order 0 marks both end
 * points of a line.
 */
#include "tools/levels/level_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "tools/levels/difficulty_report.h"
#include "tools/levels/level_generator.h"
#include "tools/levels/level_solver.h"

namespace {

using namespace levels;

// Makes a level that is a complete set by itself: Next names its own ID, which ends the chain of
// levels. Tests that need several levels must overwrite ID, Next, Level and G003.
LevelRow Level(int rows, int cols, int target, const char* maps) {
    LevelRow level;
    level.ID = 30001;
    level.Next = 30001;
    level.Level = 1;
    level.G003 = 301;
    level.Row = rows;
    level.Col = cols;
    level.Target = target;
    level.Maps = maps;
    return level;
}

// Two rows of three cells, one colour to a row. In the first row cells 0 and 2 are the end points
// of colour 1, and the cell between them has order 1.
constexpr const char* kExample = "[[1,0],[1,1],[1,0],[2,0],[2,1],[2,0]]";
// One colour from corner to corner of a 3x3 board: the snake can start along the top or down the side.
constexpr const char* kTwoWays = "[[1,0],[1,1],[1,2],[1,5],[1,4],[1,3],[1,6],[1,7],[1,0]]";

TEST(LevelCheckerTest, ChecksTextSolutionAndUniqueness) {
    // Positions in the expected messages count from 0: in the text with "[,0]" the number is
    // missing at character 20, in the fourth pair. Spaces around numbers are accepted, while one
    // before the opening brackets is not. In the case of two touched end points, the cell with
    // order 1 is at index 4, beside the ends at 1 and 3, so the text does not tell where the line
    // starts.
    struct Case {
        int rows, cols, target;
        const char* maps;
        const char* fault;  // "" = the level is good
    } cases[] = {
        {2, 3, 2, kExample, ""},
        {2, 3, 2, " [[1,0],[1,1],[1,0],[2,0],[2,1],[2,0]]", "expected \"[[\" at character 0"},
        {2, 3, 2, "[[1,0],[1,1],[1,0],[2,0],[2,1],[2,0]", "expected \"]]\""},
        {2, 3, 2, "[[1,0],[1,1],[1,0],[2,0],[2,1],[2,0]]]", "unexpected text"},
        {2, 3, 2, "[[1,0],[1,1],[1,0],[,0],[2,1],[2,0]]", "expected a decimal number at character 20"},
        {2, 3, 2, "[[1,0],[1,1],[1,0],[0,0],[2,1],[2,0]]", "cell 3: colour 0 is outside 1..2"},
        {2, 3, 2, "[[ 1 , 0 ],[1,1],[1,0],[2,0],[2,1],[2,0]]", ""},
        {2, 3, 2, "[[1,0],[1,1],[1,0],[2,0],[2,1]]", "text has 5 cells, board has 6"},
        {2, 3, 2, "[[1,0],[1,0],[1,0],[2,0],[2,1],[2,0]]", "colour 1 has 3 end points"},
        {1, 6, 2, "[[1,0],[1,0],[2,0],[2,1],[2,2],[2,0]]", "colour 1 has fewer than three cells"},
        {3, 3, 1, "[[1,0],[1,1],[1,2],[1,3],[1,4],[1,5],[1,6],[1,7],[1,0]]",
         "cells 2 and 3 are not adjacent"},
        {3, 3, 1, "[[1,0],[1,1],[1,2],[1,5],[1,4],[1,3],[1,6],[1,6],[1,0]]", "order 6 appears twice"},
        {3, 3, 3, "[[2,0],[1,0],[3,0],[1,0],[1,1],[1,2],[1,5],[1,4],[1,3]]",
         "cell 1 must touch exactly one end point"},
        {3, 3, 1, kTwoWays, "more than one solution"},
    };
    for (const Case& c : cases) {
        const LevelCheck check = CheckLevel(Level(c.rows, c.cols, c.target, c.maps));
        if (*c.fault == '\0') {
            EXPECT_EQ(check.error, "") << c.maps;
        } else {
            // Only a part of the message has to match, so the checker may add context around it.
            // The text and the actual error are printed on failure.
            EXPECT_NE(check.error.find(c.fault), std::string::npos) << c.maps << " gave: " << check.error;
        }
    }
}

// Every way to fill the board, one colour after another, for cross-checking the pruned search.
int BruteForceCount(int rows, int cols, std::vector<int>& board, const std::vector<std::array<int, 2>>& pairs,
                    std::size_t color, int at) {
    // With the last colour joined, the board counts as a solution only if no cell is left at 0.
    if (color == pairs.size()) {
        return std::find(board.begin(), board.end(), 0) == board.end() ? 1 : 0;
    }
    const int goal = pairs[color][1];
    int count = 0;
    const int r = at / cols;
    const int c = at % cols;
    const int steps[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    for (const auto& step : steps) {
        const int nr = r + step[0];
        const int nc = c + step[1];
        if (nr < 0 || nr >= rows || nc < 0 || nc >= cols) continue;
        const int next = nr * cols + nc;
        // The goal has to be tested before the empty-cell test, because end points are already
        // marked on the board and would look occupied. The other colours' end points fall through
        // both branches and so block the line.
        if (next == goal) {
            // The next colour starts from its first end point. After the last colour the 0 is a
            // mere filler, since the call returns before it reads the position.
            const int nextStart = color + 1 == pairs.size() ? 0 : pairs[color + 1][0];
            count += BruteForceCount(rows, cols, board, pairs, color + 1, nextStart);
        } else if (board[next] == 0) {
            board[next] = static_cast<int>(color) + 1;
            count += BruteForceCount(rows, cols, board, pairs, color, next);
            // The recursion shares one board, so the cell is cleared again for the next direction
            // to start from the same state.
            board[next] = 0;
        }
    }
    return count;
}

TEST(LevelSolverTest, CountsAgreeWithExhaustiveSearchOnRandomBoards) {
    // The fixed seed gives the same boards on each run with the same library, so a reported trial
    // can be repeated.
    std::mt19937 random(17);
    const int sizes[][2] = {{3, 3}, {3, 4}, {4, 4}, {3, 5}, {4, 5}};
    int withSolutions = 0;
    for (const auto& size : sizes) {
        const int rows = size[0];
        const int cols = size[1];
        for (int trial = 0; trial < 60; ++trial) {
            const int colors = 1 + static_cast<int>(random() % 3);
            std::vector<int> cells(static_cast<std::size_t>(rows * cols));
            for (int i = 0; i < rows * cols; ++i) cells[i] = i;
            // Taking end points from a shuffled list keeps them distinct: colour 1 gets the first
            // two cells, colour 2 the third and fourth. Three colours need six cells, and the
            // smallest board has nine.
            std::shuffle(cells.begin(), cells.end(), random);
            std::vector<int> ends(cells.size(), 0);
            std::vector<std::array<int, 2>> pairs;
            for (int color = 1; color <= colors; ++color) {
                pairs.push_back({cells[2 * color - 2], cells[2 * color - 1]});
                ends[pairs.back()[0]] = ends[pairs.back()[1]] = color;
            }
            // The search writes to its board, which must start with the end points marked. A copy
            // leaves ends unchanged for the solver.
            std::vector<int> board = ends;
            const int expected = BruteForceCount(rows, cols, board, pairs, 0, pairs[0][0]);
            LevelSolver solver(rows, cols, ends);
            // The limit has to lie above the real count, because CountSolutions stops there and
            // the comparison would then fail.
            EXPECT_EQ(solver.CountSolutions(1000000), expected) << rows << "x" << cols << " trial " << trial;
            withSolutions += expected > 0;
        }
    }
    EXPECT_GT(withSolutions, 20);  // the boards must exercise counting, not only dead ends
}

TEST(LevelSolverTest, StopsAtTheLimitAndAtTheBudget) {
    // One colour joins the two ends of the top row and has to fill the whole 4x4 board, which can
    // be done in more than one way.
    const std::vector<int> corners = {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    LevelSolver solver(4, 4, corners);
    // The search stops at the second solution, which is enough to tell a unique level from an
    // ambiguous one. Reaching the limit does not count as running out of budget.
    EXPECT_EQ(solver.CountSolutions(2), 2);
    EXPECT_FALSE(solver.BudgetExhausted());
    // The second argument is the search budget, and 5 is too small for this board. The count of a
    // search cut short proves nothing, so just the flag is checked.
    solver.CountSolutions(1000, 5);
    EXPECT_TRUE(solver.BudgetExhausted());
}

TEST(LevelSolverTest, MalformedEndPointsHaveNoSolution) {
    const std::vector<int> cases[] = {
        {1, 0, 0, 0, 0, 0},      // one end point
        {1, 1, 1, 0, 0, 0},      // three
        {200, 0, 0, 0, 0, 200},  // colour beyond the solver's range
        {1, 0, 0, 0, 1},         // not one entry per cell
    };
    // Input that does not fit the board gives a count of 0, the same answer as a proper board
    // without a solution.
    for (const auto& ends : cases) EXPECT_EQ(LevelSolver(2, 3, ends).CountSolutions(2), 0);
}

TEST(LevelGeneratorTest, MakesTheSameUniqueLevelFromTheSameSeed) {
    LevelGenerator first(42);
    LevelGenerator second(42);
    const auto a = first.Generate(6, 6, 4, 6, 1000, 20000);
    const auto b = second.Generate(6, 6, 4, 6, 1000, 20000);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(FormatLevelText(a->cells), FormatLevelText(b->cells));
    // Target has to be the number of colours the generator settled on, because the checker
    // compares the text with it. The clean check also proves that the level has one solution.
    LevelRow level = Level(6, 6, a->colors, "");
    level.Maps = FormatLevelText(a->cells);
    EXPECT_EQ(CheckLevel(level).error, "");
}

class LevelTablesTest : public ::testing::Test {
  protected:
    // Builds a set without faults: levels 30001 and 30002 in category 301 and 30003 in category
    // 302, matching the Counts of 2 and 1. Next leads from each level to the following one, and
    // the last names itself. Level starts again at 1 in the second category.
    void SetUp() override {
        categories = {{301, 1, 1, 2, "TXT_NO_70001"}, {302, 2, 2, 1, "TXT_NO_70002"}};
        for (int i = 0; i < 3; ++i) {
            LevelRow level = Level(2, 3, 2, kExample);
            level.ID = 30001 + i;
            level.Next = i < 2 ? level.ID + 1 : level.ID;
            level.Level = i < 2 ? i + 1 : 1;
            level.G003 = i < 2 ? 301 : 302;
            levels.push_back(level);
        }
    }
    std::vector<CategoryRow> categories;
    std::vector<LevelRow> levels;
};

TEST_F(LevelTablesTest, FindsEachInconsistency) {
    // The unchanged set has to be clean first, or a fault found below might not come from the
    // change.
    ASSERT_EQ(CheckLevelSet(categories, levels), std::vector<std::string>{});
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing. Each gets both
        // tables and changes one field.
        void (*mutate)(std::vector<CategoryRow>&, std::vector<LevelRow>&);
        const char* fault;
    } cases[] = {
        {[](auto&, auto& l) { l[2].Next = 30999; }, "level 30003: Next 30999 names no level"},
        {[](auto&, auto& l) { l[0].Next = 30001; }, "reaches 1 of 3 levels"},
        {[](auto& c, auto&) { c[0].Count = 50; }, "category 301: Count 50 but 2 levels"},
        {[](auto&, auto& l) { l[1].Level = 7; }, "level 30002: Level 7 but it is number 2"},
        {[](auto&, auto& l) { l[2].G003 = 309; }, "unknown category 309"},
        {[](auto&, auto& l) { l[1].ID = 30001; }, "level 30001: duplicate ID"},
        {[](auto& c, auto&) { c[1].Star = 6; }, "Star outside 0..5"},
        {[](auto&, auto& l) { l[1].Maps = kTwoWays; }, "level 30002: text has 9 cells"},
    };
    for (const Case& c : cases) {
        auto brokenCategories = categories;
        auto brokenLevels = levels;
        c.mutate(brokenCategories, brokenLevels);
        const std::vector<std::string> faults = CheckLevelSet(brokenCategories, brokenLevels);
        // One change can cause several faults, so any match will do: giving level 30002 the ID
        // 30001 also leaves the Next of the first level naming no level.
        const bool found = std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return f.find(c.fault) != std::string::npos;
        });
        EXPECT_TRUE(found) << c.fault;
    }
}

TEST(LevelTableTextTest, RejectsRowsOfTheWrongShape) {
    std::vector<LevelRow> rows;
    std::string error;
    // Unknown keys such as "Extra" are ignored, so a table may carry more columns than the row
    // type.
    ASSERT_TRUE(ParseLevelTable(R"([{"ID": 30001, "Maps": "[[1,0]]", "Extra": 1}])", rows, error));
    EXPECT_EQ(rows[0].Row, 0);  // a missing key keeps its default
    // In turn: an object instead of a list, a string where a number belongs, a fraction for a
    // whole number, a row that is no object, and text that breaks off.
    const char* broken[] = {R"({"ID": 1})", R"([{"ID": "30001"}])", R"([{"Row": 2.5}])", R"([7])", "[{"};
    for (const char* text : broken) EXPECT_FALSE(ParseLevelTable(text, rows, error)) << text;
    std::vector<CategoryRow> categories = {{301, 1, 1, 50, "TXT_NO_70001"}};
    std::vector<CategoryRow> again;
    ASSERT_TRUE(ParseCategoryTable(FormatCategoryTable(categories), again, error));
    EXPECT_EQ(again[0].Lang, "TXT_NO_70001");
}

// The shipped set: every level valid and unique, the tables consistent.
class ShippedLevelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here keeps the test body from running on empty tables.
        ASSERT_TRUE(LoadLevelSet(std::string(TRIO_ASSETS_DIR) + "/Config", categories, levels, error))
            << error;
    }
    std::vector<CategoryRow> categories;
    std::vector<LevelRow> levels;
};

TEST_F(ShippedLevelsTest, AreValidUniqueAndConsistent) {
    // The sizes are checked with EXPECT, so a wrong count does not hide the list of faults that
    // follows.
    EXPECT_EQ(levels.size(), 300u);
    EXPECT_EQ(categories.size(), 6u);
    for (const std::string& fault : CheckLevelSet(categories, levels)) ADD_FAILURE() << fault;
}

TEST_F(ShippedLevelsTest, DifficultyRisesSteadily) {
    const DifficultyReport report = MeasureDifficulty(categories, levels);
    EXPECT_EQ(report.levels, 300);
    for (const std::string& fault : report.faults) ADD_FAILURE() << fault;
    for (const std::string& missed : report.missedTargets) ADD_FAILURE() << missed;
}

// Each guide stage allows exactly one colour's cells, and the finger's path is that colour's line.
TEST_F(ShippedLevelsTest, FirstLevelFollowsTheNoviceGuide) {
    ASSERT_FALSE(levels.empty());
    const LevelRow& first = levels.front();
    ASSERT_EQ(first.ID, 30001);
    ASSERT_EQ(first.Row, 5);
    ASSERT_EQ(first.Col, 5);
    std::vector<CellPair> cells;
    std::string error;
    ASSERT_TRUE(ParseLevelText(first.Maps, cells, error)) << error;
    // Cells are numbered row by row on the 5x5 board. allowed must be in ascending order, as the
    // scan below collects cells that way, and finger holds just the start, the turns and the end
    // of the path.
    struct Stage {
        std::vector<int> allowed;
        std::vector<int> finger;
    } stages[] = {
        {{15, 19, 20, 21, 22, 23, 24}, {19, 24, 20, 15}},
        {{6, 7, 8, 11, 16}, {16, 6, 8}},
        {{0, 1, 2, 3, 4, 5, 9, 10, 13, 14}, {13, 14, 4, 0, 10}},
        {{12, 17, 18}, {12, 17, 18}},
    };
    for (const Stage& stage : stages) {
        const int color = cells[stage.finger.front()].color;
        std::vector<int> colored;
        for (int i = 0; i < 25; ++i) {
            if (cells[i].color == color) colored.push_back(i);
        }
        EXPECT_EQ(colored, stage.allowed);
        std::vector<int> traced = {stage.finger.front()};
        for (std::size_t k = 1; k < stage.finger.size(); ++k) {
            const int to = stage.finger[k];
            // Steps by 1 within a row and by 5 between rows. Neighbouring finger entries must
            // share a row or a column, or the loop would not arrive at its target. The path 19,
            // 24, 20, 15 becomes 19, 24, 23, 22, 21, 20, 15, the seven cells of the first stage.
            const int step =
                to / 5 == traced.back() / 5 ? (to > traced.back() ? 1 : -1) : (to > traced.back() ? 5 : -5);
            while (traced.back() != to) traced.push_back(traced.back() + step);
        }
        ASSERT_EQ(traced.size(), stage.allowed.size());
        for (std::size_t k = 0; k < traced.size(); ++k) {
            // Both ends have order 0 and the cells between count up from 1, so seven cells read 0,
            // 1, 2, 3, 4, 5, 0. A finger moving the wrong way along the line would fail here.
            const int expected = k + 1 == traced.size() ? 0 : static_cast<int>(k);
            EXPECT_EQ(cells[traced[k]].order, expected) << "cell " << traced[k];
        }
    }
}

}  // namespace
