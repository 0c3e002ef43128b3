// Path-finding room: the grid path finder the three games share.
//
// A* over a rectangular grid of cells (orthogonal moves and Manhattan distance in every game). The
// open-list order decides between equally short routes, so its sort is kept exact.
#pragma once

#include <vector>

struct AVec2 {
    int x = 0;
    int y = 0;
};

struct Node {
    Node(int x_, int y_, bool walk) : x(x_), y(y_), isWalk(walk) {}
    int x, y;
    float g = 0, h = 0, f = 0;
    bool isWalk;
    bool isOpened = false;
    bool isClosed = false;
    Node* parent = nullptr;
};

enum class DiagonalMovement { ALWAYS = 1, NEVER = 2, IFATMOSTONEOBSTACLE = 3, ONLYWHENNOOBSTACLES = 4 };
enum class HeuristicType { MANHATTAN = 0, EUCLIDEAN = 1, OCTILE = 2, CHEBYSHEV = 3 };

class Grid {
public:
    // Every cell starts not walkable.
    Grid(int col, int row);

    int row;
    int col;
    std::vector<std::vector<Node>> nodes;  // nodes[x][y]

    // nullptr (logged) outside the grid.
    Node* getNode(int x, int y);
    bool isInside(int x, int y) const { return x >= 0 && x < col && y >= 0 && y < row; }
    bool isWalk(int x, int y) const { return isInside(x, y) && nodes[x][y].isWalk; }
    void setWalk(int x, int y, bool walk);
    // Resets the search state of every node.
    void Clear();
    std::vector<Node*> find(const Node& node, DiagonalMovement diagonalMovement);
};

struct Opera {
    int x = 0, y = 0;
    bool isOpen = false, isClose = false;
};

class AStar {
public:
    AStar(Grid& grid, DiagonalMovement diagonalMovement, HeuristicType heuristicType);

    // The route from start to end, both included; empty when unreachable or a cell is off the grid.
    std::vector<Node*> Find(AVec2 startPos, AVec2 endPos);
    // Follows parents from `node` back to `startNode` (or a node without parent), start first.
    std::vector<Node*> BackTrace(Node* node, const Node* startNode) const;
    float doCost(float dx, float dy) const;

    static float manhattan(float dx, float dy);
    static float euclidean(float dx, float dy);
    static float octile(float dx, float dy);
    static float chebyshev(float dx, float dy);

    std::vector<Node*> openList;
    std::vector<Opera> closeList;
    Grid& grid;
    DiagonalMovement diagonalMovement;
    HeuristicType heuristicType;

private:
    void SortOpenList();
};
