// The game-3 board model: the cells of the running level, the lines drawn on them, the rules of
// press, drag and release, the paid hint, the novice guide of the first level and the progress a win
// stores. It lives on the board screen beside its view (G3BoardView), which it tells about victory,
// tear-down and the guide finger; every other change reaches the view through the four events.
//
//   model.StartNewGame(30001);                 // load, parse, raise DoReloadMapsHandle
//   int ref = model.CheckClickPos(p);          // press: the cell that names the line, or -1
//   if (ref != -1) if (int r = model.CheckDropPos(ref, q); r != -1) ref = r;   // each held frame
//   model.CheckUpPos(q);                       // release
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "foundation/pathfinding/AStar.h"
#include "foundation/config/Configs.h"
#include "games/line_connect/model/Color_Node.h"
#include "games/line_connect/model/G3BoardView.h"

class GameHost;

class G3BoardGenerator : public engine::Component {
public:
    COMPONENT_TYPE(G3BoardGenerator)
    using Node_type = G3NodeType;
    using Direction = G3Direction;

    static constexpr float MAP_WIDTH = 565.0f;
    static constexpr float MAP_HEIGHT = 565.0f;
    static constexpr int GUIDE_LEVEL = 30001;
    static constexpr int TIPS_PRICE = 100;
    static constexpr int GAME_ID = 3;

    void Awake() override;
    void OnDestroy() override;
    static G3BoardGenerator* GetInstance() { return m_instance.get(); }
    // The board on the game-3 screen; the game list starts levels through it.
    static inline engine::Ref<G3BoardGenerator> m_instance;

    // Starts a level. False (logged, saved game cleared, board untouched) when the level is missing or
    // its record or text is malformed; the caller then leaves the player on the menu.
    bool StartNewGame(int idx);
    void SaveGame(int idx);
    // The steps of a start, each from the level StartNewGame has found and checked.
    void RelodConfig(const LevelModel& level);
    void InitMap();
    void ReloadNodes(std::vector<std::array<int, 2>> pairs);
    void InitGrid();
    // Progress after a win: best level, the category's record, and the next category unlocked.
    void SaveScore();
    void DestroyMap();

    void ResetNode(Color_Node& node);
    void CleanRestColor(Color_Node& node);
    void CleanAllColor();
    void CleanAllColor(int color);
    int GetRow(int index) const { return index / m_map_col; }
    int GetCol(int index) const { return index % m_map_col; }
    int GetIndex(int row, int col) const { return row * m_map_col + col; }
    Color_Node* GetNode(int index);
    Color_Node* GetNode(int row, int col);
    void SetNode(int row, int col, int cr, Node_type ty);
    void SetNode(int index, int cr, Node_type type);
    Color_Node* GetHeadQueue(Color_Node& node);
    Color_Node* GetEndQueue(Color_Node& head);
    bool CheckIsConnected(Color_Node& node);
    // True when every cell lies on a closed line; the first time on a board it starts the view's
    // victory sequence.
    bool CheckIsVictory();

    int CheckClickPos(engine::Vector2 pos);
    int CheckDropPos(int click, engine::Vector2 pos);
    void CheckUpPos(engine::Vector2 pos);
    // (row, column) of a board-local point; (-1, -1) on or beyond the board's edges.
    std::pair<int, int> GetMousePosRowCol(engine::Vector2 pos) const;
    std::vector<int> GetPathNode(int per, int end);
    std::vector<int> GetAroundNode(int idx) const;

    void GetPrompted();
    bool InitTipsPath();
    int GetNeedTipsColor();

    void StartNoviceGuide(int idx);
    void StopNoviceGuide();
    bool HandelGuideClick(int idx) const;

    engine::MulticastDelegate<> DoReloadMapsHandle;
    engine::MulticastDelegate<> DoRefreshHandle;
    engine::MulticastDelegate<int> DoAddBlockHandle;
    engine::MulticastDelegate<int> DoRemoveBlockHandle;
    std::function<void(GameHost*)> OnClickReturnHandle;

    int Map_row() const { return m_map_row; }
    int Map_col() const { return m_map_col; }
    int CheckPoint() const { return m_checkPoint; }
    int TopCheckPoint() const { return m_topCheckPoint; }
    float Cell_width() const { return m_cell_width; }
    float Cell_height() const { return m_cell_height; }
    const LevelModel& Map_config() const { return m_map_config; }
    const std::vector<std::vector<Color_Node>>& Maps() const { return m_maps; }
    const std::vector<std::array<int, 2>>& Node_config() const { return m_node_config; }
    const std::vector<std::vector<std::array<int, 3>>>& Path() const { return m_path; }
    ::Grid* Grid() const { return m_grid.get(); }
    // A level is built and not yet torn down.
    bool HasBoard() const { return m_hasBoard; }
    bool Mask_isVictory() const { return mask_isVictory; }
    void SetMask_isVictory(bool value) { mask_isVictory = value; }
    int Mask_isInGuide() const { return mask_isInGuide; }
    const std::vector<int>& L_guides() const { return l_guides; }

private:
    int CellCount() const { return m_map_row * m_map_col; }
    G3BoardView* View() const;
    bool Playable() const { return m_hasBoard && !m_isSolved && !mask_isVictory; }
    bool IsInsideBoard(engine::Vector2 pos) const;
    int CellAt(engine::Vector2 pos) const;
    // Walks `per` (backward) or `next` links to the line's extreme; stops safely on a broken chain.
    Color_Node* Extreme(Color_Node& from, bool forward);
    bool IsClosed(Color_Node& head, Color_Node& end) const;
    bool IsBoardSolved();
    template <class Which>
    void CleanCells(Which which);
    bool OnLine(Color_Node& head, Color_Node& cell);
    void Link(Color_Node& from, Color_Node& to);
    void Append(Color_Node& end, Color_Node& cell);
    void ShortenTo(Color_Node& end, Color_Node& cell);
    void TakeOver(Color_Node& end, Color_Node& cell);
    void LinkPartner(Color_Node& end, Color_Node& partner);
    void AdvanceGuide();
    void LayTips(int color);

    int m_map_row = 5;
    int m_map_col = 5;
    int m_checkPoint = 0;
    int m_topCheckPoint = 0;
    float m_cell_width = MAP_WIDTH / 5;
    float m_cell_height = MAP_HEIGHT / 5;
    LevelModel m_map_config;
    std::vector<std::vector<Color_Node>> m_maps;
    std::vector<std::array<int, 2>> m_node_config;
    std::vector<std::vector<std::array<int, 3>>> m_path;
    std::unique_ptr<::Grid> m_grid;
    bool mask_tips_click = false;
    bool mask_isVictory = false;
    int mask_isInGuide = -1;
    std::vector<int> l_guides;

    bool m_hasBoard = false;  // built and not yet torn down
    bool m_isSolved = false;  // the victory test passed on this board
};
