// The view controller of game 1: it builds the 25 block views and the life tiles from the board model,
// turns taps and drags into moves, flies the front tile onto a cell, runs the first run's guide, the
// 30-second idle tip and the pause dialog (Game1Manager.cpp), animates what the model decides in a
// move's chain: merges along grid paths, the combo banner and token moment, new lives, the drop and
// refill, the heart and game over (Game1Chain.cpp), and the three props (Game1Props.cpp).
//
// The model sits on the same object and opens before this screen starts; the screen subscribes only
// to the model's events and removes every handler when it is destroyed.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/G1BlockEvent.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "games/number_merge/shared/MergePaths.h"
#include "games/number_merge/shared/sDropData.h"

class GameHost;

class Game1Manager : public engine::Component {
  public:
    COMPONENT_TYPE(Game1Manager)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    using PathRDM = ::PathRDM;
    // Remembers where an object lifted onto the guide mask belongs.
    struct TransformControl {
        engine::Ref<engine::GameObject> parent;
        engine::Ref<engine::GameObject> self;
    };

    static constexpr float kTipSeconds = 30;
    static constexpr int kGuideCell = 12;

    // Screen, input and guide.
    void OnClickReturn(GameHost* obj);
    void OnClickBlock(G1Block* block);
    void MoveBloodToMap(G1Block* toObj);
    void onBegainDragLife(engine::GameObject* tile, const engine::PointerEventData& e);
    void OnDragLife(engine::GameObject* tile, const engine::PointerEventData& e);
    void OnEndDragLife(engine::GameObject* tile, const engine::PointerEventData& e);
    void InitLife();
    G1BlockEvent* CreateNewLife(int number, engine::GameObject* parent, int idx);
    void RefreshScore(bool isAni);
    void RefreshMap();
    void LoadUI();
    void LoadBlock();
    void runGuide();
    void ToMask(const std::vector<engine::GameObject*>& list, bool isOut);

    // The chain.
    void Delete(const std::vector<int>& list, int index);
    std::vector<PathRDM> FindPath(const std::vector<int>& list, int index) const;
    void AddNewLife(G1Block* block);
    void Drop(const std::vector<sDropData>& dropList, const std::vector<int>& newList);
    void PlayDoubleAni();
    void PlayNewNumber(int number);
    void OnRandomHeart();
    void UseHeart(int idx);
    void GameOver();

    // Props.
    void OnClickProp(int type);
    void ControlPropsPannel(bool isDel);
    void UseProps(G1Block* block);
    void PlayUseProp(G1Block* toBlock, int propID, std::function<void()> callback);

    // What tests and the benchmark observe.
    G1Block* BlockAt(int index) const { return blocks[index].get(); }
    G1BlockEvent* LifeTile(int slot) const { return bloodList[slot].get(); }
    int DoubleTotal() const { return m_dobleTotal; }
    bool TipArmed() const { return m_markTips; }
    float TipTime() const { return m_tips_time; }
    int GuideStatus() const { return m_guideStatus; }

    // Template fields.
    engine::Ref<engine::GameObject> gameBox;
    engine::Ref<engine::GameObject> bloodBox;
    std::vector<engine::Ref<engine::GameObject>> bloodPosList;
    engine::Ref<engine::GameObject> m_pannel_props;
    engine::Ref<engine::GameObject> txt_score;
    engine::Ref<engine::Image> m_img_double;
    std::vector<engine::Ref<engine::GameObject>> m_img_props;
    engine::Ref<engine::GameObject> m_figner;
    engine::Ref<engine::GameObject> m_mask;
    engine::Ref<engine::GameObject> m_img_heart;
    engine::Vector3 m_fingerRect2{100, -70, 0};

  private:
    Game1DataLoader* model() const { return model_.get(); }
    void Subscribe();
    void Unsubscribe();
    bool Busy() const;
    // The guide's lifted objects go back and its finger stops.
    void EndGuide();
    void StopFinger();
    void SendTileHome(G1BlockEvent* tile);
    // A cell's place in this screen's own space.
    engine::Vector3 ScreenPosition(const engine::GameObject* object) const;
    void ShowTipDialog();
    void ApplyProp(int cell);
    // Pause's home and restart: a run left or dealt anew ends any prop in use.
    void LeaveRun();

    engine::Ref<Game1DataLoader> model_;
    std::array<engine::Ref<G1Block>, 25> blocks;
    std::array<engine::Ref<G1BlockEvent>, 5> bloodList;
    std::vector<engine::Ref<engine::GameObject>> m_tranformObjs;
    std::vector<TransformControl> m_transformList;
    engine::Ref<engine::GameObject> m_overDialog;
    int m_dobleTotal = 0;
    float m_tips_time = 0;
    bool m_markTips = true;
    int m_guideStatus = 0;
    bool subscribed_ = false;
};
