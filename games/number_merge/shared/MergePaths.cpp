/*
 * Uses A* to lead each cell of a group to the target without leaving the group. Find works in a
 * small grid around the group, and NextCell turns the first step of a route back into a board
 * index.
 */
#include "games/number_merge/shared/MergePaths.h"

#include <algorithm>
#include <climits>

namespace MergePaths {

std::vector<PathRDM> Find(const std::vector<int>& list, int index) {
    if (list.empty()) return {};
    int minRow = INT_MAX, maxRow = INT_MIN, minCol = INT_MAX, maxCol = INT_MIN;
    for (int cell : list) {
        minRow = std::min(minRow, cell / kColumns);
        maxRow = std::max(maxRow, cell / kColumns);
        minCol = std::min(minCol, cell % kColumns);
        maxCol = std::max(maxCol, cell % kColumns);
    }
    Grid grid(maxCol - minCol + 1, maxRow - minRow + 1);
    std::vector<sGridRMD> cells;
    for (int r = minRow; r <= maxRow; ++r) {
        for (int c = minCol; c <= maxCol; ++c) {
            const int cell = r * kColumns + c;
            const bool inGroup = std::find(list.begin(), list.end(), cell) != list.end();
            grid.setWalk(c - minCol, r - minRow, inGroup);
            if (inGroup && cell != index) cells.emplace_back(r, c, r - minRow, c - minCol);
        }
    }
    // Node coordinates count from the corner of the bounding box, so the target is shifted by the
    // same minimums as the cells.
    const AVec2 target{index % kColumns - minCol, index / kColumns - minRow};
    AStar finder(grid, DiagonalMovement::NEVER, HeuristicType::MANHATTAN);
    std::vector<PathRDM> paths;
    for (const sGridRMD& cell : cells) {
        PathRDM path;
        for (const Node* node : finder.Find({cell.gridCol, cell.gridRow}, target)) path.paths.push_back({node->x, node->y});
        // Unlike the nodes, index stays a board index, which NextCell needs as its base.
        path.index = cell.gameRow * kColumns + cell.gameCol;
        paths.push_back(std::move(path));
    }
    std::stable_sort(paths.begin(), paths.end(),
                     [](const PathRDM& a, const PathRDM& b) { return a.paths.size() > b.paths.size(); });
    return paths;
}

int NextCell(const PathRDM& path) {
    if (path.paths.size() < 2) return path.index;
    const AVec2 a = path.paths[0], b = path.paths[1];
    // The shift cancels out in the differences: from cell 7, a step of one column leads to 8 and a
    // step of one row to 12.
    return path.index + (b.x - a.x) + kColumns * (b.y - a.y);
}

}  // namespace MergePaths
