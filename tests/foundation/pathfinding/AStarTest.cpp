/*
 * Pins the exact routes, tie-breaks and distance formulas of the A* search on small grids drawn as
 * text. MakeGrid turns the drawing into a Grid, AStar searches it, and RouteText flattens the
 * result so that a route compares as one string. The grid keeps search state in its nodes, such as
 * parent, so further tests check that one search or a stray pointer does not spoil the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "foundation/pathfinding/AStar.h"

namespace {

// Rows top to bottom; '#' is a wall, anything else walkable. Row 0 of the text is the highest y.
Grid MakeGrid(const std::vector<std::string>& rows) {
    // The width comes from the first row, so the list must not be empty and later rows must be at
    // least as long. With five rows, text row 0 lands on y = 4 and row 4 on y = 0.
    int height = static_cast<int>(rows.size()), width = static_cast<int>(rows[0].size());
    Grid grid(width, height);
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) grid.setWalk(x, height - 1 - r, rows[r][x] != '#');
    return grid;
}

// Start comes first; an empty route gives an empty string, which is how the cases spell "no way
// through".
std::string RouteText(const std::vector<Node*>& route) {
    std::string out;
    for (const Node* n : route) out += "(" + std::to_string(n->x) + "," + std::to_string(n->y) + ")";
    return out;
}

TEST(AStarTest, RouteCases) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        AVec2 from, to;
        DiagonalMovement diagonal;
        std::string want;
    };
    const std::vector<std::string> open5 = {".....", ".....", ".....", ".....", "....."};
    // The wall case has two routes of ten steps, over y = 4 or y = 0, so it also fixes which one
    // wins a tie. In the two corner cases the wall at (1,0) matters: with (0,1) walled too there
    // is no way out, while with (0,1) free the strict rule walks round through it.
    const Case cases[] = {
        {"worked example", open5, {0, 0}, {1, 1}, DiagonalMovement::NEVER, "(0,0)(1,0)(1,1)"},
        {"start is end", open5, {2, 2}, {2, 2}, DiagonalMovement::NEVER, "(2,2)"},
        {"adjacent", open5, {2, 2}, {3, 2}, DiagonalMovement::NEVER, "(2,2)(3,2)"},
        {"straight line", open5, {0, 0}, {0, 4}, DiagonalMovement::NEVER, "(0,0)(0,1)(0,2)(0,3)(0,4)"},
        {"around a wall", {".....", ".###.", "...#.", ".###.", "....."}, {2, 2}, {4, 2}, DiagonalMovement::NEVER,
         "(2,2)(1,2)(0,2)(0,3)(0,4)(1,4)(2,4)(3,4)(4,4)(4,3)(4,2)"},
        {"walled off", {"..#..", "..#..", "..#..", "..#..", "..#.."}, {0, 0}, {4, 4}, DiagonalMovement::NEVER, ""},
        {"diagonal always", open5, {0, 0}, {2, 2}, DiagonalMovement::ALWAYS, "(0,0)(1,1)(2,2)"},
        {"diagonal blocked by both corners", {".....", ".....", ".....", "#....", ".#..."}, {0, 0}, {1, 1},
         DiagonalMovement::IFATMOSTONEOBSTACLE, ""},
        {"diagonal needs both corners free", {".....", ".....", ".....", ".....", ".#..."}, {0, 0}, {1, 1},
         DiagonalMovement::ONLYWHENNOOBSTACLES, "(0,0)(0,1)(1,1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid = MakeGrid(c.rows);
        grid.setWalk(c.from.x, c.from.y, true);
        grid.setWalk(c.to.x, c.to.y, true);
        AStar finder(grid, c.diagonal, HeuristicType::MANHATTAN);
        EXPECT_EQ(RouteText(finder.Find(c.from, c.to)), c.want);
    }
}

TEST(AStarTest, GridBoundsAndNeighbourOrder) {
    Grid grid = MakeGrid({"...", "...", "..."});
    EXPECT_FALSE(grid.isWalk(-1, 0));
    EXPECT_FALSE(grid.isWalk(3, 0));
    EXPECT_EQ(grid.getNode(-1, 0), nullptr);
    // Straight neighbours come first, as up, right, down, left; the diagonals follow from up-left
    // clockwise.
    auto around = grid.find(*grid.getNode(1, 1), DiagonalMovement::ALWAYS);
    EXPECT_EQ(RouteText(around), "(1,2)(2,1)(1,0)(0,1)(0,2)(2,2)(2,0)(0,0)");
    AStar finder(grid, DiagonalMovement::NEVER, HeuristicType::MANHATTAN);
    EXPECT_TRUE(finder.Find({-1, 0}, {2, 2}).empty());
}

TEST(AStarTest, ASecondSearchForgetsTheFirst) {
    Grid grid = MakeGrid({".....", ".....", ".....", ".....", "....."});
    AStar finder(grid, DiagonalMovement::NEVER, HeuristicType::MANHATTAN);
    ASSERT_FALSE(finder.Find({0, 0}, {4, 4}).empty());
    // Closing column x = 2 cuts the grid in two. The finder was made earlier, so it must see
    // changes to the grid and not reuse its old result.
    for (int y = 0; y < 5; ++y) grid.setWalk(2, y, false);
    EXPECT_TRUE(finder.Find({0, 0}, {4, 4}).empty());
    grid.setWalk(2, 4, true);
    // The only gap is now (2,4), and the way along y = 4 from x = 0 to x = 4 has five nodes.
    EXPECT_EQ(finder.Find({0, 4}, {4, 4}).size(), 5u);
}

TEST(AStarTest, StaleParentsNeverRunPastTheStartOrLoop) {
    Grid grid = MakeGrid({"...", "...", "..."});
    AStar finder(grid, DiagonalMovement::NEVER, HeuristicType::MANHATTAN);
    Node* a = grid.getNode(0, 0);
    Node* b = grid.getNode(1, 0);
    a->parent = b;  // a cycle left from elsewhere
    b->parent = a;
    EXPECT_EQ(finder.BackTrace(b, a).size(), 2u);
    // The two parents point at each other, so following them without a limit would never end. Nine
    // is the number of cells, the most a route can hold without a repeat.
    EXPECT_LE(finder.BackTrace(b, grid.getNode(2, 2)).size(), 9u);

    grid.setWalk(1, 1, false);
    grid.getNode(1, 1)->parent = a;  // state on a wall is cleared too
    grid.Clear();
    EXPECT_EQ(grid.getNode(1, 1)->parent, nullptr);
}

TEST(AStarTest, Heuristics) {
    Grid grid(1, 1);
    struct Case {
        HeuristicType type;
        float want;
    } cases[] = {{HeuristicType::MANHATTAN, 7.f},
                 {HeuristicType::EUCLIDEAN, 5.f},
                 {HeuristicType::OCTILE, 4.f + (std::sqrt(2.f) - 1) * 3.f},
                 {HeuristicType::CHEBYSHEV, 4.f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(AStar(grid, DiagonalMovement::NEVER, c.type).doCost(3, 4), c.want);
}

}  // namespace
