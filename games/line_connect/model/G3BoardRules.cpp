// Press, drag and release on the game-3 board, and the route search behind the drag.
#include <algorithm>

#include "games/line_connect/model/G3BoardGenerator.h"

namespace {

using Node_type = G3BoardGenerator::Node_type;

// The board is centred on the local origin, so one half extent bounds it on both sides of each
// axis.
constexpr float kHalfWidth = G3BoardGenerator::MAP_WIDTH / 2;
constexpr float kHalfHeight = G3BoardGenerator::MAP_HEIGHT / 2;

}  // namespace

bool G3BoardGenerator::IsInsideBoard(engine::Vector2 pos) const {
    return pos.x > -kHalfWidth && pos.x < kHalfWidth && pos.y > -kHalfHeight && pos.y < kHalfHeight;
}

// Row 0 lies at the top, so rows grow as y falls. The inside test keeps both quotients from going
// negative, and the casts therefore round down: with a half height of 250 and cells 100 high, y =
// 120 gives 1.3, row 1.
std::pair<int, int> G3BoardGenerator::GetMousePosRowCol(engine::Vector2 pos) const {
    if (!IsInsideBoard(pos)) return {-1, -1};
    const int row = static_cast<int>((kHalfHeight - pos.y) / m_cell_height);
    const int col = static_cast<int>((pos.x + kHalfWidth) / m_cell_width);
    // A point a hair inside the far edge can round up to the next cell.
    return {std::min(row, m_map_row - 1), std::min(col, m_map_col - 1)};
}

int G3BoardGenerator::CellAt(engine::Vector2 pos) const {
    auto [row, col] = GetMousePosRowCol(pos);
    return row < 0 ? -1 : GetIndex(row, col);
}

// Returns the cell a drag may start from, or -1 when the press takes hold of nothing. During a
// guide stage HandelGuideClick must accept the cell before any line is cleaned.
int G3BoardGenerator::CheckClickPos(engine::Vector2 pos) {
    if (!Playable()) return -1;
    const int idx = CellAt(pos);
    Color_Node* cell = GetNode(idx);
    if (!cell) return -1;
    if (mask_isInGuide != -1 && !HandelGuideClick(idx)) return -1;
    switch (cell->type) {
        case Node_type::SEGMENT: CleanRestColor(*cell); return idx;
        case Node_type::TARGET: CleanAllColor(cell->color); return idx;
        case Node_type::NONE: break;
    }
    return -1;
}

// Extends, shortens or closes the line that `click` belongs to until it reaches the pointer. The
// line is found through its head, so `click` may be any of its cells. Movement between two calls
// can span several cells, which is why a whole route is walked, not just the touched cell.
int G3BoardGenerator::CheckDropPos(int click, engine::Vector2 pos) {
    if (!Playable()) return -1;
    const int touchedIdx = CellAt(pos);
    Color_Node* touched = GetNode(touchedIdx);
    Color_Node* ref = GetNode(click);
    if (!touched || !ref) return -1;
    Color_Node* head = GetHeadQueue(*ref);
    if (head->type != Node_type::TARGET) return -1;
    Color_Node* end = GetEndQueue(*head);
    // A pointer resting on the open end has nothing to add, and a closed line must not grow past
    // its second dot.
    if (end == touched || IsClosed(*head, *end)) return -1;
    if (mask_isInGuide != -1 && !HandelGuideClick(touchedIdx)) return -1;

    const int color = head->color;
    std::vector<int> route = GetPathNode(end->index, touchedIdx);
    // A dot of another colour cannot join this line, so the line stops in the cell before it.
    if (!route.empty() && touched->type == Node_type::TARGET && touched->color != color) route.pop_back();
    // The route starts with the open end itself, which is already on the line.
    if (!route.empty()) route.erase(route.begin());

    bool shortened = false;
    int last = -1;
    for (int idx : route) {
        // Looked up again for each cell, because the step before may have moved the open end or
        // closed the line.
        Color_Node* tail = GetEndQueue(*head);
        if (IsClosed(*head, *tail)) break;
        Color_Node* cell = GetNode(idx);
        last = idx;
        switch (cell->type) {
            case Node_type::NONE: Append(*tail, *cell); break;
            case Node_type::SEGMENT:
                // Colour alone is not enough: a line drawn from the partner dot has the same
                // colour but is a different chain, and is taken over instead.
                if (cell->color == color && OnLine(*head, *cell)) {
                    ShortenTo(*tail, *cell);
                    shortened = true;
                } else {
                    TakeOver(*tail, *cell);
                }
                break;
            case Node_type::TARGET:
                if (cell != head && cell->color == color && cell->IsUnlinked()) LinkPartner(*tail, *cell);
                break;
        }
    }
    DoRefreshHandle.Invoke();
    return shortened ? last : -1;
}

// Lets a line that ends beside its partner dot close on release without being dragged onto it.
// Neighbours are tried in GetAroundNode's order and the first fit ends the search.
void G3BoardGenerator::CheckUpPos(engine::Vector2 pos) {
    if (!Playable()) return;
    const int idx = CellAt(pos);
    Color_Node* cell = GetNode(idx);
    // Only the open end of a line may link; anything else would orphan the cells after it.
    if (!cell || cell->type != Node_type::SEGMENT || cell->next != cell->index) return;
    Color_Node* head = GetHeadQueue(*cell);
    if (head->type != Node_type::TARGET || head->color != cell->color) return;
    for (int around : GetAroundNode(idx)) {
        Color_Node* partner = GetNode(around);
        if (partner == head || partner->type != Node_type::TARGET || partner->color != cell->color) continue;
        // A dot that already has a line of its own is passed over.
        if (!partner->IsUnlinked()) continue;
        Link(*cell, *partner);
        DoAddBlockHandle.Invoke(around);
        AdvanceGuide();
        DoRefreshHandle.Invoke();
        CheckIsVictory();
        return;
    }
}

std::vector<int> G3BoardGenerator::GetPathNode(int per, int end) {
    Color_Node* from = GetNode(per);
    Color_Node* to = GetNode(end);
    if (!from || !to || !m_grid) return {};
    const AVec2 start{GetRow(per), GetCol(per)};
    const AVec2 goal{GetRow(end), GetCol(end)};
    // Dots are blocked in the grid so that routes go around them, but a route may start or end on
    // one. Both ends are opened for the search and afterwards set back according to their type.
    m_grid->setWalk(start.x, start.y, true);
    m_grid->setWalk(goal.x, goal.y, true);
    AStar finder(*m_grid, DiagonalMovement::NEVER, HeuristicType::MANHATTAN);
    std::vector<Node*> nodes = finder.Find(start, goal);
    m_grid->setWalk(start.x, start.y, from->type != Node_type::TARGET);
    m_grid->setWalk(goal.x, goal.y, to->type != Node_type::TARGET);
    std::vector<int> route;
    route.reserve(nodes.size());
    for (const Node* node : nodes) route.push_back(GetIndex(node->x, node->y));
    return route;
}

// Gives the neighbours above, right, below and left, leaving out those across an edge. With 5
// columns and 25 cells, cell 4 yields 9 and 3.
std::vector<int> G3BoardGenerator::GetAroundNode(int idx) const {
    const int count = CellCount(), C = m_map_col;
    if (idx < 0 || idx >= count) return {};
    std::vector<int> around;
    if (idx >= C) around.push_back(idx - C);
    if (idx % C != C - 1) around.push_back(idx + 1);
    if (idx < count - C) around.push_back(idx + C);
    if (idx % C != 0) around.push_back(idx - 1);
    return around;
}

// An open end has its own index in `next`, which stops the walk; the step limit stops it on a
// chain that loops.
bool G3BoardGenerator::OnLine(Color_Node& head, Color_Node& cell) {
    Color_Node* cur = &head;
    for (int steps = 0; steps < CellCount(); ++steps) {
        if (cur == &cell) return true;
        if (cur->next == cur->index) return false;
        cur = GetNode(cur->next);
        if (!cur) return false;
    }
    return false;
}

void G3BoardGenerator::Link(Color_Node& from, Color_Node& to) {
    from.next = to.index;
    to.per = from.index;
}

void G3BoardGenerator::Append(Color_Node& end, Color_Node& cell) {
    // Colour and type are set before the event, because the view reads the node's colour while
    // handling it.
    Link(end, cell);
    cell.color = end.color;
    cell.type = Node_type::SEGMENT;
    DoAddBlockHandle.Invoke(cell.index);
}

void G3BoardGenerator::ShortenTo(Color_Node& end, Color_Node& cell) {
    Color_Node* cur = &end;
    // The head ends the walk whatever happens, so a broken chain cannot make it loop.
    for (int steps = 0; steps < CellCount() && cur != &cell && cur->type != Node_type::TARGET; ++steps) {
        // Read before the reset, so the walk does not depend on what ResetNode leaves in `per`.
        Color_Node* before = GetNode(cur->per);
        ResetNode(*cur);
        DoRemoveBlockHandle.Invoke(cur->index);
        if (!before || before == cur) break;
        cur = before;
    }
    cell.next = cell.index;
}

void G3BoardGenerator::TakeOver(Color_Node& end, Color_Node& cell) {
    // The former line is closed off at the cell before this one. This has to happen before Link
    // overwrites `per`, the only way back to that cell.
    if (cell.per != cell.index)
        if (Color_Node* before = GetNode(cell.per)) before->next = before->index;
    CleanRestColor(cell);
    Link(end, cell);
    cell.color = end.color;
}

void G3BoardGenerator::LinkPartner(Color_Node& end, Color_Node& partner) {
    Link(end, partner);
    DoAddBlockHandle.Invoke(partner.index);
    AdvanceGuide();
    CheckIsVictory();
}
