/*
 * Turns a checked level record into cells, end points and a path grid, then keeps the drawn lines
 * as index links between cells. A start runs in a fixed order, because the cells need the sizes,
 * the end points need the cells and the grid needs the end points' types; listeners are told only
 * when all of it is in place. Cleaning, finding a line's ends and the victory test all follow the
 * same `per` and `next` links, so both sides of a link must be changed together.
 */
#include "games/line_connect/model/G3BoardGenerator.h"

#include <limits>
#include <string>

#include "engine/core/log.h"
#include "foundation/profile/GM.h"
#include "games/line_connect/model/G3LevelText.h"

REGISTER_COMPONENT(G3BoardGenerator);

namespace {

using Node_type = G3BoardGenerator::Node_type;

// Larger boards would make cells a few units wide; such a record is a typing fault.
constexpr int kMaxSide = 100;

const LevelModel* FindLevel(int idx) { return Configs::TG00301.Find(std::to_string(idx)); }

// A level record whose size and text have been checked, with the text read into its pairs.
struct CheckedLevel {
    const LevelModel* record = nullptr;
    std::vector<G3LevelText::Pair> pairs;
};

// Everything a start needs, checked before anything is saved or torn down; `colors` is how many line
// colours the board's view can draw.
bool CheckLevel(int idx, int colors, CheckedLevel& level, std::string& error) {
    level.record = FindLevel(idx);
    if (!level.record) {
        error = "no such level";
        return false;
    }
    const LevelModel& record = *level.record;
    // The size is checked before Row * Col is computed for the parser, so the product lies between
    // 1 and 10000 and cannot overflow.
    if (record.Row < 1 || record.Row > kMaxSide || record.Col < 1 || record.Col > kMaxSide) {
        error = "board size " + std::to_string(record.Row) + "x" + std::to_string(record.Col) + " outside 1.." +
                std::to_string(kMaxSide);
        return false;
    }
    if (record.Target > colors) {
        error = std::to_string(record.Target) + " colours, the board draws " + std::to_string(colors);
        return false;
    }
    return G3LevelText::Parse(record.Maps, record.Row * record.Col, record.Target, level.pairs, error);
}

// A null node is ignored, which makes SetNode on a cell outside the board do nothing. The links
// are left as they were.
void Paint(Color_Node* node, int color, Node_type type) {
    if (!node) return;
    node->color = color;
    node->type = type;
}

}  // namespace

void G3BoardGenerator::Awake() { m_instance = this; }

void G3BoardGenerator::OnDestroy() {
    // Cleared only if it still names this board, so a board that woke later keeps its place.
    if (m_instance.get() == this) m_instance = nullptr;
}

G3BoardView* G3BoardGenerator::View() const { return gameObject()->GetComponent<G3BoardView>(); }

bool G3BoardGenerator::StartNewGame(int idx) {
    CheckedLevel level;
    std::string error;
    const G3BoardView* view = View();
    // Without a view there is no drawing limit, so the largest int lets any colour count pass.
    if (!CheckLevel(idx, view ? view->ColorCount() : std::numeric_limits<int>::max(), level, error)) {
        engine::Debug::LogError("game 3 level " + std::to_string(idx) + " not started: " + error);
        // A saved level that cannot start would fail every later resume.
        if (GM::GetInstance().GetSavedGameID() == GAME_ID) GM::GetInstance().SetSavedGameID(0);
        return false;
    }
    // The old board goes only after the new level has passed its checks, so a failed start leaves
    // the running one as it was.
    if (m_hasBoard) DestroyMap();
    mask_isVictory = false;
    m_isSolved = false;
    SaveGame(idx);
    RelodConfig(*level.record);
    InitMap();
    ReloadNodes(std::move(level.pairs));
    InitGrid();
    // Set before the reload event, so listeners that ask HasBoard already get true.
    m_hasBoard = true;
    DoReloadMapsHandle.Invoke();
    if (idx == GUIDE_LEVEL)
        StartNoviceGuide(0);
    else
        StopNoviceGuide();
    return true;
}

void G3BoardGenerator::SaveGame(int idx) {
    m_checkPoint = idx;
    GM::GetInstance().SetSavedGameID(GAME_ID);
    GM::GetInstance().SaveScore(GAME_ID, idx);
}

// The record is copied, so later steps don't depend on the caller's reference. Width and height
// are divided separately, so cells need not be square: 5 columns give 113 units of width, 10 rows
// give 56.5 of height. Row and Col must be at least 1.
void G3BoardGenerator::RelodConfig(const LevelModel& level) {
    m_map_config = level;
    m_map_row = level.Row;
    m_map_col = level.Col;
    m_cell_width = MAP_WIDTH / static_cast<float>(m_map_col);
    m_cell_height = MAP_HEIGHT / static_cast<float>(m_map_row);
    m_maps.assign(m_map_row, {});
}

void G3BoardGenerator::InitMap() {
    m_maps.assign(m_map_row, {});
    for (int r = 0; r < m_map_row; ++r) {
        m_maps[r].reserve(m_map_col);
        // Cells are numbered row by row, so on 5 columns row 2, column 3 is cell 13. Each starts
        // with colour 0 and linked to itself, which means it is on no line.
        for (int c = 0; c < m_map_col; ++c) m_maps[r].emplace_back(GetIndex(r, c), 0);
    }
}

// Each pair is a colour and an order along the solution, where order 0 marks an end point. Only
// end points are put on the board; the rest stays in m_node_config for the hint. There must be one
// pair for each cell.
void G3BoardGenerator::ReloadNodes(std::vector<std::array<int, 2>> pairs) {
    m_node_config = std::move(pairs);
    for (int i = 0; i < CellCount(); ++i)
        if (m_node_config[i][1] == 0)
            m_maps[GetRow(i)][GetCol(i)] = Color_Node(i, m_node_config[i][0], Color_Node::Direction::NONE, Node_type::TARGET);
}

void G3BoardGenerator::InitGrid() {
    // Node (x, y) is the cell in row x, column y.
    m_grid = std::make_unique<::Grid>(m_map_row, m_map_col);
    // End points are closed to the path search, so this has to follow ReloadNodes, which sets
    // their type.
    for (int r = 0; r < m_map_row; ++r)
        for (int c = 0; c < m_map_col; ++c) m_grid->setWalk(r, c, m_maps[r][c].type != Node_type::TARGET);
}

void G3BoardGenerator::SaveScore() {
    if (m_map_config.ID == 0) {
        engine::Debug::LogError("game 3 score: no level has been loaded");
        return;
    }
    m_topCheckPoint = m_checkPoint;
    GM& gm = GM::GetInstance();
    gm.SaveScoreRecord(GAME_ID, m_map_config.ID);
    gm.SaveG003ScoreRecord(m_map_config.G003, m_map_config.ID);
    const LevelModel* next = FindLevel(m_map_config.Next);
    if (!next) {
        engine::Debug::LogWarning("game 3 level " + std::to_string(m_map_config.ID) + " names no next level " +
                                  std::to_string(m_map_config.Next));
        return;
    }
    // A next level in another category gets a record of 0 there, which opens that category. Within
    // the same category the record just stored is left alone.
    if (next->G003 != m_map_config.G003) gm.SaveG003ScoreRecord(next->G003, 0);
}

void G3BoardGenerator::DestroyMap() {
    // Makes the next hint rebuild m_path, which could otherwise pass for the new level's solution
    // when both levels have the same number of colours.
    mask_tips_click = false;
    m_hasBoard = false;
    if (G3BoardView* view = View()) view->DestroyMap();
}

// Neighbours that link to this cell are not changed, so the caller must clear or relink them too.
void G3BoardGenerator::ResetNode(Color_Node& node) {
    node.color = 0;
    node.per = node.next = node.index;
    node.type = Node_type::NONE;
}

void G3BoardGenerator::CleanRestColor(Color_Node& node) {
    if (node.next == node.index) return;
    int idx = node.next;
    node.next = node.index;
    // The step limit ends the walk even if the links form a loop.
    for (int steps = 0; steps < CellCount(); ++steps) {
        Color_Node* cell = GetNode(idx);
        if (!cell) break;
        // The following index is read before the cell's links are reset, or the walk would lose
        // its way.
        const int following = cell->next;
        const bool last = following == cell->index;
        cell->per = cell->next = cell->index;
        if (cell->type == Node_type::SEGMENT) {
            cell->type = Node_type::NONE;
            cell->color = 0;
        }
        DoRemoveBlockHandle.Invoke(cell->index);
        if (last) break;
        idx = following;
    }
}

// End points lose their links but keep colour and type. The test sees a cell before it is reset,
// and the remove event is raised for every match, even a cell that was already empty.
template <class Which>
void G3BoardGenerator::CleanCells(Which which) {
    for (auto& row : m_maps)
        for (Color_Node& cell : row) {
            if (!which(cell)) continue;
            if (cell.type != Node_type::TARGET) ResetNode(cell);
            cell.per = cell.next = cell.index;
            DoRemoveBlockHandle.Invoke(cell.index);
        }
}

void G3BoardGenerator::CleanAllColor() {
    CleanCells([](const Color_Node&) { return true; });
}

void G3BoardGenerator::CleanAllColor(int color) {
    CleanCells([color](const Color_Node& cell) { return cell.color == color; });
}

Color_Node* G3BoardGenerator::GetNode(int index) {
    if (index < 0 || index >= CellCount()) return nullptr;
    return GetNode(GetRow(index), GetCol(index));
}

// The pointer leads into m_maps and is stale once a new level reassigns the rows.
Color_Node* G3BoardGenerator::GetNode(int row, int col) {
    if (row < 0 || row >= static_cast<int>(m_maps.size())) return nullptr;
    if (col < 0 || col >= static_cast<int>(m_maps[row].size())) return nullptr;
    return &m_maps[row][col];
}

void G3BoardGenerator::SetNode(int row, int col, int cr, Node_type ty) { Paint(GetNode(row, col), cr, ty); }

void G3BoardGenerator::SetNode(int index, int cr, Node_type type) { Paint(GetNode(index), cr, type); }

// A cell linked to itself ends the line. A line over all 25 cells takes 24 moves and one more pass
// to see its end, so only a loop or a link off the board reaches the error, and then the starting
// cell is returned.
Color_Node* G3BoardGenerator::Extreme(Color_Node& from, bool forward) {
    Color_Node* cur = &from;
    for (int steps = 0; steps <= CellCount(); ++steps) {
        const int link = forward ? cur->next : cur->per;
        if (link == cur->index) return cur;
        Color_Node* following = GetNode(link);
        if (!following) break;
        cur = following;
    }
    engine::Debug::LogError("game 3 line is broken at cell " + std::to_string(from.index));
    return &from;
}

Color_Node* G3BoardGenerator::GetHeadQueue(Color_Node& node) { return Extreme(node, false); }

Color_Node* G3BoardGenerator::GetEndQueue(Color_Node& head) { return Extreme(head, true); }

bool G3BoardGenerator::IsClosed(Color_Node& head, Color_Node& end) const {
    // A lone end point is both head and end of its own line, so the two must be different cells.
    return &end != &head && head.type == Node_type::TARGET && end.type == Node_type::TARGET &&
           end.color == head.color;
}

bool G3BoardGenerator::CheckIsConnected(Color_Node& node) {
    if (node.IsUnlinked()) return false;
    // A cell with no next is the tail, so the walk goes back; otherwise it goes forward. Comparing
    // with the cell itself also rejects a broken line, for which the walk returns its start.
    Color_Node* other = node.next == node.index ? GetHeadQueue(node) : GetEndQueue(node);
    return other != &node && other->type == Node_type::TARGET && other->color == node.color;
}

bool G3BoardGenerator::IsBoardSolved() {
    if (m_maps.empty()) return false;
    std::vector<char> covered(CellCount(), 0);
    int count = 0;
    for (auto& row : m_maps)
        for (Color_Node& head : row) {
            // Only end points that begin a line are walked. An unlinked end point is skipped and
            // never counted, so the total at the end falls short.
            if (head.type != Node_type::TARGET || head.per != head.index || head.next == head.index) continue;
            // Walk the line from its head; it must run through segments of its colour to the partner.
            Color_Node* cur = &head;
            while (true) {
                // A cell met twice fails the test, which also stops this loop on links that run in
                // a circle.
                if (covered[cur->index] || cur->color != head.color) return false;
                covered[cur->index] = 1;
                ++count;
                if (cur != &head && cur->type == Node_type::TARGET) {
                    if (cur->next != cur->index) return false;
                    break;
                }
                if (cur != &head && cur->type != Node_type::SEGMENT) return false;
                Color_Node* following = cur->next == cur->index ? nullptr : GetNode(cur->next);
                // The link must hold both ways: the following cell has to name this one as its
                // `per`.
                if (!following || following->per != cur->index) return false;
                cur = following;
            }
        }
    return count == CellCount();
}

bool G3BoardGenerator::CheckIsVictory() {
    if (!m_hasBoard) return false;
    if (m_isSolved) return true;
    if (!IsBoardSolved()) return false;
    // Set before the view is told, so later calls return true at once and the victory sequence
    // starts a single time per board.
    m_isSolved = true;
    engine::Debug::Log("Congratulations on your victory");
    if (G3BoardView* view = View()) view->ShowVictory();
    return true;
}
