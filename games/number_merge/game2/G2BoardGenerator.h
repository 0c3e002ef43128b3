// Game-2 room: the 7 x 5 board that sinks toward an end line while the player shoots numbers up into
// its columns; its model and its screen.
//
// The board model of game 2: 7 rows by 5 columns hanging from the top row (row 0 at the bottom, cell
// index row * 5 + col), the current number in launcher slot 2, score and best score, the coin, the
// token moment and the saved run. It changes state only through the named moves below and raises
// events; the game-2 screen animates them and calls back into the model when each animation ends:
//   AddBock(col) -> the shot flies -> Delete(cell): a group merges (DoDeleteHandle) or nothing does
//   (DoNullDelete) -> Down (DoDropHandle) -> AutoDelete: the next merge, or the coin step.
// It also keeps the pool of block views made from "Prefabs/G00201".
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/routine.h"
#include "engine/data/registry.h"
#include "games/number_merge/blocks/BlockPool.h"
#include "games/number_merge/blocks/G2Block.h"
#include "games/number_merge/dialogs/G2ResultHost.h"
#include "games/number_merge/shared/sDropData.h"

class GameHost;

class G2BoardGenerator : public engine::Component, public G2BlockHost, public G2ResultHost {
  public:
    COMPONENT_TYPE(G2BoardGenerator)

    static constexpr int CONSTANT_MAP_ROW = 7;
    static constexpr int CONSTANT_MAP_COL = 5;
    static constexpr float CONSTANT_CELL_WIDTH = 110.0f;
    static constexpr float CONSTANT_CELL_HEIGHT = 110.0f;
    static constexpr int kCellCount = CONSTANT_MAP_ROW * CONSTANT_MAP_COL;
    static constexpr int kLauncherSlots = 5;
    static constexpr int kCurrentSlot = 2;
    static constexpr int kTopRow = CONSTANT_MAP_ROW - 1;
    // Points since the last credit that make a token moment.
    static constexpr int kTokenPoints = 500;

    using Board = std::array<std::array<int, CONSTANT_MAP_COL>, CONSTANT_MAP_ROW>;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static G2BoardGenerator* GetInstance() { return m_instance.get(); }
    static inline engine::Ref<G2BoardGenerator> m_instance;

    // The token wallet's credit call, installed by the accounts layer (see TokenSeam); empty until
    // then, so game 2 credits nothing.
    static inline std::function<void()> SetTokenDefHook;
    // Game 2's token moment: true when the wallet took the call.
    static bool CallSetTokenDef();

    // Opening: resumes the saved run or deals a new board (run by Start, before the screen's Start).
    void Open();
    void StartNewGame() override;

    // Cells.
    static int GetRow(int index) { return index / CONSTANT_MAP_COL; }
    static int GetCol(int index) { return index % CONSTANT_MAP_COL; }
    static int GetIndex(int row, int col) { return row * CONSTANT_MAP_COL + col; }
    int GetNumber(int row, int col) const { return map[row][col]; }
    int GetNumber(int index) const { return GetNumber(GetRow(index), GetCol(index)); }
    void setNumber(int row, int col, int value) { map[row][col] = value; }
    void setNumber(int index, int value) { setNumber(GetRow(index), GetCol(index), value); }

    // The launcher.
    int GetBlood() const { return bloodList[kCurrentSlot]; }
    int AddLife();
    // The row the current number lands in, or -1 (a full column, or no such column).
    int AddBock(int col);
    // The cell a shot into the column would land in, or -1 when it is full.
    int LandingCell(int col) const;

    // Moves and the chain.
    void Delete(int index);
    std::vector<int> GetDeletList(int index) const;
    void Delete(const std::vector<int>& list, int index);
    void Down();
    void AutoDelete();
    std::vector<int> Use(int idx, int id);
    void FinishGuide();
    int GetMapMaxNumber() const;
    void SaveGame();

    // Block pool.
    G2Block* CreateBlock(int number, int idx, engine::GameObject* parent);
    void FreeBlock(engine::GameObject* obj) override;

    // Properties.
    int Score() const override { return m_score; }
    void SetScore(int value) override { m_score = value; }
    int MaxScore() const override { return m_maxScore; }
    bool IsPlaying() const override { return isPlaying; }
    void SetIsPlaying(bool value) { isPlaying = value; }
    bool IsStart() const { return m_isStart; }
    void SetIsStart(bool value) { m_isStart = value; }
    // Held by the pause dialog; a selected prop holds the run on its own (CurPropId).
    bool IsPuase() const { return m_isPuase; }
    void SetIsPuase(bool value) { m_isPuase = value; }
    bool IsGameOver() const { return m_isGameOver; }
    void SetIsGameOver(bool value) { m_isGameOver = value; }
    bool IsFinishGuide() const { return m_isFinishGuide; }
    int CoinIndex() const { return m_coinIndex; }
    void SetCoinIndex(int value) { m_coinIndex = value; }
    int FinishCount() const { return m_finishCount; }
    void SetFinishCount(int value) override { m_finishCount = value; }
    const Board& Map() const { return map; }
    const std::array<int, kLauncherSlots>& BloodList() const { return bloodList; }
    int CurPropId() const { return m_curPropId; }
    void SetCurPropId(int value) { m_curPropId = value; }
    // The run is held: by the pause dialog or by a selected prop.
    bool IsHeld() const { return m_isPuase || m_curPropId != 0; }
    int PointsSinceCredit() const { return num; }

    // Block views and dialogs reach the model through these.
    bool IsPropSelected() const override { return m_curPropId != 0; }
    void ClickBlock(G2Block* block) override { DoClickBlock.Invoke(block); }
    void VedioRefresh() override { DoVedioRefresh.Invoke(); }

    engine::MulticastDelegate<G2Block*> DoClickBlock;
    engine::MulticastDelegate<> DoVedioRefresh;
    std::function<void(GameHost*)> OnClickReturnHandle;
    std::function<void()> OnRandomCoinHandle;
    engine::MulticastDelegate<> DoRefreshHandle;
    engine::MulticastDelegate<const std::vector<int>&, int> DoDeleteHandle;
    engine::MulticastDelegate<const std::vector<sDropData>&, const std::vector<int>&> DoDropHandle;
    engine::MulticastDelegate<> DoNullDelete;
    engine::MulticastDelegate<int> DoCompMaxNumber;

  private:
    bool TryResume();
    void NewBoard();
    void FillLauncher();
    int NextNumber();
    void AddScore(int n);
    void RandomCoinPosition();
    void FillDeleteList(std::vector<int>& list, int index) const;
    // A resumed board that a closed app left mid-chain: a block below a hole, or a group of two.
    bool NeedsSettling() const;
    engine::Routine SettleResumedRun();
    void StopSettling();

    int m_score = 0;
    int m_maxScore = 0;
    bool isPlaying = false;
    bool m_isStart = false;
    bool m_isPuase = false;
    bool m_isGameOver = false;
    bool m_isFinishGuide = false;
    int m_coinIndex = -1;
    int m_finishCount = 0;
    BlockPool<G2Block> m_blockPool;
    Board map{};
    std::array<int, kLauncherSlots> bloodList{};
    int m_curPropId = 0;
    int num = 0;
    // The life table is checked when the first number is drawn from it.
    bool m_lifeTableChecked = false;
    bool m_lifeTableOk = false;
    engine::CoroutineId m_settleRoutine = 0;
};
