// The first-run tutorial of game 1, the home screen's page "G00103": a scripted row of three cells
// on which the player drags the front life tile onto a named cell, sees three equal numbers merge into
// one higher, and plays minus tiles. Nothing in it is random; the step counter drives the script.
// Skip stores that the tutorial was seen and asks the home screen to start game 1; return (and the
// back key) goes back to the page "main". Every sequence it runs is tied to it, so leaving at any
// moment leaves no callback behind.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/ui/pointer_events.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/G1BlockEvent.h"

class LanguageComponent;

class G1BoardManager : public engine::Component {
  public:
    COMPONENT_TYPE(G1BoardManager)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static constexpr int kCells = 3;
    static constexpr int kLastStep = 12;

    void LoadUI();
    void OnTouchScreen();
    void OnClick();
    void OnClickSkip();
    void OnClickReturn();
    void onBegainDragLife(engine::GameObject* tile, const engine::PointerEventData& e);
    void OnDragLife(engine::GameObject* tile, const engine::PointerEventData& e);
    void OnEndDragLife(engine::GameObject* tile, const engine::PointerEventData& e);

    int Step() const { return m_step; }
    bool IsPuase() const { return m_isPuase; }
    const std::array<int, kCells>& Maps() const { return m_maps; }
    const std::array<int, 5>& Lifes() const { return m_lifes; }
    G1Block* BlockAt(int c) const { return m_blocks[c].get(); }
    G1BlockEvent* LifeTile(int slot) const { return bloodList[slot].get(); }

    engine::Ref<LanguageComponent> m_tips01;
    engine::Ref<engine::GameObject> m_img_finger;
    engine::Ref<engine::GameObject> gameBox;
    engine::Ref<engine::GameObject> bloodBox;
    engine::Ref<engine::GameObject> m_mask;
    std::vector<engine::Ref<engine::GameObject>> bloodPosList;

  private:
    // The cell the front tile must be dropped on at this step, or -1.
    int TargetCell() const;
    engine::Vector3 CellPosition(int c, int row = 0) const;
    G1Block* MakeCell(int value, int c, int row);
    G1BlockEvent* MakeTile(int value, int slot);
    void MoveBloodToMap(int c);
    void Merge();
    void AddLife();
    void Drop();
    void DragHint(int c);
    void TapHint();
    void StopFinger();
    void SendTileHome(G1BlockEvent* tile);
    void SetMaskText(const char* key);
    // A sequence tied to this screen: it dies with it.
    void Run(engine::Sequence& seq);

    std::array<engine::Ref<G1BlockEvent>, 5> bloodList;
    std::array<engine::Ref<G1Block>, kCells> m_blocks;
    int m_step = 0;
    std::array<int, 5> m_lifes{1, 1, 1, 2, -1};
    std::array<int, kCells> m_maps{};
    bool m_isPuase = true;
    // A press taken while the tutorial listened; its drag and release count.
    bool m_pressed = false;
};
