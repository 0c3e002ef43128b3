// The screen of game 2: it builds the block views from the board model, sinks the board toward the
// end line and pushes it back, shoots the current number from the launcher into a column (a tap on
// the board, or a press, drag and release along the launcher), pays the coin, runs the first run's
// guide and the pause dialog (Game2Manager.cpp); it animates what the model decides after a shot:
// merges along grid paths, the combo banner, the new-number popup, the fall and the next chain step,
// game over and the video refresh of a continue (Game2Chain.cpp); and the props panel, whose prop
// acts on a tapped block (Game2Props.cpp).
//
// The model sits on the same object and opens before this screen starts; the screen subscribes only
// to the model's events and removes every handler when it is destroyed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/pointer_relay.h"
#include "games/number_merge/blocks/G2Block.h"
#include "games/number_merge/shared/MergePaths.h"
#include "games/number_merge/shared/sDropData.h"

class G2BoardGenerator;
class GameHost;
class LanguageComponent;

class Game2Manager : public engine::Component {
  public:
    COMPONENT_TYPE(Game2Manager)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    using PathRDM = ::PathRDM;

    static constexpr int kGuideSteps = 3;
    // The push of a continue: a whole board height.
    static constexpr int kRefreshBackLength = 770;

    // Set-up and the board's motion.
    void LoadUI();
    void InitLife();
    void LoadBlock();
    void RefreshMap();
    void DownMap();
    void BackMap(int type);

    // Shots and touches.
    void OnClickBox(int col);
    void OnTouchMap(const engine::PointerEventData& e);
    void OnTouchStartBox(const engine::PointerEventData& e);
    void OnTouchMoveBox(const engine::PointerEventData& e);
    void onTouchEndBox(const engine::PointerEventData& e);
    void OnNullDelete();
    void OnRandomCoin();
    void OnClickReturn(GameHost* host);

    // The guide.
    void ShowTxtTips();
    void HideTxtTips();
    void PlayFingerAni();
    void StopFingerAni();
    void ShowGuide();

    // The chain.
    void Delete(const std::vector<int>& list, int index);
    std::vector<PathRDM> FindPath(const std::vector<int>& list, int index) const;
    void Drop(const std::vector<sDropData>& records, const std::vector<int>& news);
    void PlayDoubleAni();
    void PlayNewNumber(int number);
    void GameOver();
    void UseVedioRefresh();

    // Props.
    void OnClickProp(int id);
    void ControlPropsPannel(bool isClose);
    void OnClickBlock(G2Block* block);

    // What tests and the benchmark observe.
    G2Block* BlockAt(int index) const { return blocks[index].get(); }
    G2Block* LauncherBlock() const { return bloodList[2].get(); }
    int DoubleTotal() const { return m_dobleTotal; }
    int Step() const { return m_step; }
    bool IsBack() const { return m_isBack; }
    engine::Vector3 FingerStart() const { return m_saveFingerPos; }

    // Template fields.
    engine::Ref<engine::GameObject> m_map;
    engine::Ref<engine::GameObject> m_mask;
    engine::Ref<engine::GameObject> m_objEndPos;
    std::vector<engine::Ref<engine::GameObject>> bloodPosList;
    engine::Ref<engine::GameObject> m_pannel_props;
    engine::Ref<engine::GameObject> m_img_coin;
    engine::Ref<LanguageComponent> m_txt_tips;
    engine::Ref<engine::GameObject> txt_score;
    float m_downSpeed = 10.0f;
    int m_backLength = 50;
    int m_deleteBackLength = 100;
    float m_upSpeed = 500.0f;
    engine::Ref<engine::GameObject> m_img_finger;
    engine::Ref<engine::Image> m_img_double;
    std::vector<std::string> m_data_tiptxts{"TXT_NO_50011", "TXT_NO_50033", "TXT_NO_50034", "TXT_NO_50035"};
    // The touch areas of the board and of the launcher.
    engine::Ref<engine::PointerRelay> m_touch_map;
    engine::Ref<engine::PointerRelay> m_touch_box;

  private:
    G2BoardGenerator* model() const { return model_.get(); }
    void Subscribe();
    void Unsubscribe();
    // A shot, a merge or a fall runs, or the run is held (pause, a selected prop).
    bool RefusesShots() const;
    void Land(int cell, G2Block* view);
    // The launcher slot whose rectangle holds the canvas point, or -1.
    int SlotAt(engine::Vector2 position) const;
    void MoveCurrentTo(int slot);
    bool AtOrBelowEndLine(engine::Vector3 world) const;
    float BoardHeight() const;
    // Every view of the board, a flying shot and the launcher back to the pool.
    void FreeAllBlocks();
    void PayCoin();
    // Pause's home and restart: the run is left.
    void LeaveRun();
    void ApplyProp(int cell, int prop);

    engine::Ref<G2BoardGenerator> model_;
    std::array<engine::Ref<G2Block>, 35> blocks;
    std::array<engine::Ref<G2Block>, 5> bloodList;
    std::vector<engine::Ref<engine::GameObject>> m_tranformObjs;
    bool m_isBack = false;
    float m_backTotal = 0;
    int m_dobleTotal = 0;
    engine::Vector3 m_saveFingerPos;
    // Where the template puts the finger: each run's guide starts there.
    engine::Vector3 m_fingerHome;
    int m_step = 0;
    bool subscribed_ = false;
};
