/*
 * Finds a route over a grid with A*. Find resets the search state, then keeps taking the node with
 * the lowest f from the back of the open list, updates its walkable neighbours and sorts again,
 * until it takes the end node or the list runs dry. BackTrace then turns the parent links into a
 * route. The search state lives in the grid's own nodes, so returned pointers are valid only as
 * long as the Grid, and one grid serves one search at a time.
 */
#include "foundation/pathfinding/AStar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

// All nodes are created here. Searches keep raw Node pointers, which would dangle if these vectors
// were resized later.
Grid::Grid(int col_, int row_) : row(row_), col(col_) {
    nodes.reserve(col);
    for (int x = 0; x < col; ++x) {
        nodes.emplace_back();
        nodes.back().reserve(row);
        for (int y = 0; y < row; ++y) nodes.back().emplace_back(x, y, false);
    }
}

Node* Grid::getNode(int x, int y) {
    if (!isInside(x, y)) {
        engine::Debug::LogError("grid cell outside the grid: " + std::to_string(x) + "," + std::to_string(y));
        return nullptr;
    }
    return &nodes[x][y];
}

void Grid::setWalk(int x, int y, bool walk) {
    if (Node* node = getNode(x, y)) node->isWalk = walk;
}

// Leaves isWalk alone: the map outlives a search, the costs and links do not.
void Grid::Clear() {
    for (auto& column : nodes)
        for (Node& n : column) {
            n.g = n.h = n.f = 0;
            n.isOpened = n.isClosed = false;
            n.parent = nullptr;
        }
}

std::vector<Node*> Grid::find(const Node& node, DiagonalMovement mode) {
    std::vector<Node*> out;
    const int x = node.x, y = node.y;
    auto take = [&](int nx, int ny) {
        if (!isWalk(nx, ny)) return false;
        out.push_back(&nodes[nx][ny]);
        return true;
    };
    // This order of neighbours is also the order in which Find appends them, so it influences
    // which of several equally short routes wins.
    bool u = take(x, y + 1), r = take(x + 1, y), d = take(x, y - 1), l = take(x - 1, y);
    // Takes the two straight neighbours that flank a diagonal. With left blocked and up free,
    // IFATMOSTONEOBSTACLE allows up-left and ONLYWHENNOOBSTACLES does not; take still checks the
    // diagonal cell itself.
    auto allowed = [&](bool a, bool b) {
        switch (mode) {
            case DiagonalMovement::ALWAYS: return true;
            case DiagonalMovement::IFATMOSTONEOBSTACLE: return a || b;
            case DiagonalMovement::ONLYWHENNOOBSTACLES: return a && b;
            default: return false;
        }
    };
    if (allowed(l, u)) take(x - 1, y + 1);
    if (allowed(u, r)) take(x + 1, y + 1);
    if (allowed(r, d)) take(x + 1, y - 1);
    if (allowed(d, l)) take(x - 1, y - 1);
    return out;
}

AStar::AStar(Grid& grid_, DiagonalMovement diagonal, HeuristicType heuristic)
    : grid(grid_), diagonalMovement(diagonal), heuristicType(heuristic) {}

float AStar::manhattan(float dx, float dy) { return dx + dy; }
float AStar::euclidean(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }
// Covers the shorter distance diagonally and the rest straight: 3 by 1 gives 0.41 * 1 + 3 = 3.41,
// one diagonal of 1.41 plus two straight steps.
float AStar::octile(float dx, float dy) {
    const float F = std::sqrt(2.f) - 1;
    return dx < dy ? F * dx + dy : F * dy + dx;
}
float AStar::chebyshev(float dx, float dy) { return std::max(dx, dy); }

float AStar::doCost(float dx, float dy) const {
    switch (heuristicType) {
        case HeuristicType::MANHATTAN: return manhattan(dx, dy);
        case HeuristicType::EUCLIDEAN: return euclidean(dx, dy);
        case HeuristicType::OCTILE: return octile(dx, dy);
        case HeuristicType::CHEBYSHEV: return chebyshev(dx, dy);
    }
    return 0;
}

// Sorts by falling f so that Find can pop the cheapest node off the back: 3, 5, 4 becomes 5, 4, 3.
void AStar::SortOpenList() {
    auto& list = openList;
    auto compareExchange = [&](size_t i, size_t j) {
        if (list[i]->f < list[j]->f) std::swap(list[i], list[j]);
    };
    const size_t n = list.size();
    if (n == 2) {
        compareExchange(0, 1);
    } else if (n == 3) {
        // Unlike the longer sorts, these exchanges can reorder equals: 4, 4, 5 ends as 5 followed
        // by the two 4s in reverse, which changes the node taken next.
        compareExchange(0, 1);
        compareExchange(0, 2);
        compareExchange(1, 2);
    } else if (n >= 4 && n <= 16) {
        // Moves an entry forward only past strictly lower f, so the last appended of equals stays last.
        for (size_t i = 1; i < n; ++i) {
            Node* item = list[i];
            size_t j = i;
            while (j > 0 && list[j - 1]->f < item->f) {
                list[j] = list[j - 1];
                --j;
            }
            list[j] = item;
        }
    } else if (n > 16) {
        std::stable_sort(list.begin(), list.end(), [](const Node* a, const Node* b) { return a->f > b->f; });
    }
}

std::vector<Node*> AStar::Find(AVec2 startPos, AVec2 endPos) {
    openList.clear();
    closeList.clear();
    grid.Clear();
    Node* start = grid.getNode(startPos.x, startPos.y);
    Node* end = grid.getNode(endPos.x, endPos.y);
    // Walkability of the two cells is not tested here. A blocked start still expands, while a
    // blocked end is never offered as a neighbour and gives an empty route unless it is also the
    // start.
    if (!start || !end) return {};

    openList.push_back(start);
    start->isOpened = true;
    // closeList is a log of nodes opened and closed, in order; the search itself decides by the
    // flags on the nodes.
    closeList.push_back({start->x, start->y, true, false});
    while (!openList.empty()) {
        Node* node = openList.back();
        openList.pop_back();
        node->isClosed = true;
        closeList.push_back({node->x, node->y, false, true});
        if (node->x == end->x && node->y == end->y) return BackTrace(node, start);

        for (Node* next : grid.find(*node, diagonalMovement)) {
            if (next->isClosed) continue;
            float step = (next->x == node->x || next->y == node->y) ? 1.0f : 1.4f;
            float ng = node->g + step;
            // Only a strictly cheaper way replaces the parent of an open node, so among equal
            // costs the first one found stays.
            if (next->isOpened && !(ng < next->g)) continue;
            next->g = ng;
            next->h = doCost(std::abs(static_cast<float>(next->x - end->x)), std::abs(static_cast<float>(next->y - end->y)));
            // For example, a straight step from g 2 to a cell 3 columns and 1 row from the end
            // gives 3 + 4 = 7 under Manhattan.
            next->f = next->g + next->h;
            next->parent = node;
            if (!next->isOpened) {
                openList.push_back(next);
                next->isOpened = true;
                closeList.push_back({next->x, next->y, true, false});
            }
        }
        // Needed after every expansion, since nodes already in the list may have received a lower
        // f as well.
        SortOpenList();
    }
    return {};
}

std::vector<Node*> AStar::BackTrace(Node* node, const Node* startNode) const {
    std::vector<Node*> route;
    // A route never has more nodes than the grid has cells; the bound keeps a stale link from looping.
    const size_t bound = static_cast<size_t>(grid.col) * static_cast<size_t>(grid.row);
    for (Node* n = node; n && route.size() < bound; n = n->parent) {
        route.push_back(n);
        if (n == startNode) break;
    }
    std::reverse(route.begin(), route.end());
    return route;
}
