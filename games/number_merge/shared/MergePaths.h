// The routes along which the cells of a merging group slide to the merge cell, for both games'
// boards (five columns, cell index row * 5 + col). The path grid spans the group's bounding box and
// only the group's cells are walkable.
#pragma once

#include <vector>

#include "foundation/pathfinding/AStar.h"
#include "games/number_merge/shared/sGridRMD.h"

// The route of one merged cell to the target, both ends included (x grid column, y grid row).
struct PathRDM {
    std::vector<AVec2> paths;
    int index = 0;
};

namespace MergePaths {

constexpr int kColumns = 5;

// One route per group cell other than the target, the longest first (equal lengths in scan order:
// rows from the lowest, columns from the left).
std::vector<PathRDM> Find(const std::vector<int>& list, int index);

// The cell a route's first step leads to; the start cell itself for a route of fewer than two nodes.
int NextCell(const PathRDM& path);

}  // namespace MergePaths
