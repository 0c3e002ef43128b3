// The game-3 board view: it turns the pointer into the model's press, drag and release, keeps one
// background and one dot view per cell and a pooled line piece per cell on a line, plays the win
// pulse that opens the win dialog, opens the pause dialog and moves the guide finger.
//
// It lives on the board screen beside the model, which must come first on the object: the view takes
// the model's instance when it wakes. Its three layers are children of `gameBox`: "game_board"
// (backgrounds), "game_line" (line pieces) and "game_block" (dots), drawn in that order.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "games/line_connect/model/G3BoardGenerator.h"
#include "games/line_connect/model/G3BoardView.h"
#include "games/line_connect/view/G3Block.h"
#include "games/line_connect/view/G3Line.h"

class GameHost;

class G3BoardManager : public engine::Component, public G3BoardView {
public:
    COMPONENT_TYPE(G3BoardManager)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static constexpr const char* LINE_TEMPLATE = "Prefabs/G00302";
    static constexpr const char* BLOCK_TEMPLATE = "Prefabs/G00304";
    static constexpr const char* WIN_TEMPLATE = "Prefabs/G00303";

    void InitEvent();
    void ReloadMaps();
    void LoadBoard();
    void RefreshMaps();
    void AddBlock(int index);
    void RemoveBlock(int index);
    G3Line* CreateBlock();
    void RecoveryBlock(G3Line* block);
    int ExistInBlocks(int index) const;
    void ResetDirection(G3Line* block, const Color_Node& node);
    void RefreshBoard();
    void OnClickReturn(GameHost* obj);
    engine::Vector3 GetBlockPosition(int index) const;
    engine::Vector2 InputPosTransformToLocalPos(engine::Vector2 mousePosition, const engine::GameObject* obj) const;

    // G3BoardView.
    void ShowVictory() override;
    void DestroyMap() override;
    void PlayHandAnimation(int idx) override;
    void StopHandAnimation() override;
    int ColorCount() const override;

    G3BoardGenerator* Model() const { return m_model.get(); }
    bool IsCanClick() const { return m_isCanClick; }
    int IsDragTarget() const { return isDragTarget; }
    const std::vector<engine::Ref<G3Block>>& Boards() const { return m_boards; }
    const std::vector<engine::Ref<G3Line>>& Maps() const { return m_maps; }
    const std::vector<engine::Ref<G3Line>>& Blocks() const { return m_blocks; }
    const std::deque<engine::Ref<G3Line>>& Recovery() const { return m_recovery; }

    engine::Ref<engine::GameObject> guide_finger;
    engine::Ref<engine::GameObject> gameBox;
    // "Level N" over the board.
    engine::Ref<engine::Text> m_txt_level;

    engine::Vector2 mousePosition;
    engine::Vector2 mouseClickPosition;

private:
    engine::GameObject* Layer(const char* name) const;
    // A new cell view from the kept copy of its template.
    engine::GameObject* Spawn(const engine::Ref<engine::GameObject>& prototype, engine::GameObject* parent) const;
    void LoadPrototypes();
    // The pointer is the board's: no dialog is open and nothing else lies over the board there.
    bool PointerOnBoard(engine::Vector2 canvasPos) const;
    void OpenWinDialog();
    void ShowLevelTitle();

    engine::Ref<G3BoardGenerator> m_model;
    bool m_isCanClick = false;
    std::vector<engine::Ref<G3Block>> m_boards;
    std::vector<engine::Ref<G3Line>> m_maps;
    std::deque<engine::Ref<G3Line>> m_recovery;
    std::vector<engine::Ref<G3Line>> m_blocks;
    int isDragTarget = -1;

    bool m_pressOnBoard = false;  // the held pointer went down on the board
    bool m_victoryShown = false;  // the win pulse has run on this board
    engine::TweenHandle m_victory;
    engine::TweenHandle m_finger;
    engine::Ref<engine::GameObject> m_linePrototype;
    engine::Ref<engine::GameObject> m_blockPrototype;
};
