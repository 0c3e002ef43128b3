// Game-1 room: the 5x5 board fed by a queue of signed life values; its model and its screens.
//
// The board model of game 1: a 5 x 5 grid of positive numbers (row 0 at the bottom, cell index
// row * 5 + col) fed by a queue of five signed life values, with score, best score, the selected prop,
// the heart and the saved run. It changes state only through the named moves below and raises events;
// the game-1 screen animates them and calls back into the model when each animation ends:
//   GetBlood -> AddNumber -> Delete(cell): a group merges (DoDeleteHandle) -> AddLife -> Down
//   (DoDropHandle) -> AutoDelete: the next merge, or UseHeart when no group is left.
// It also keeps the pool of block views made from "Prefabs/G00101".
#pragma once


#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/delegate.h"
#include "engine/core/routine.h"
#include "engine/data/registry.h"
#include "games/number_merge/blocks/BlockPool.h"
#include "games/number_merge/shared/sDropData.h"

class G1Block;
class GameHost;

class Game1DataLoader : public engine::Component {
  public:
    COMPONENT_TYPE(Game1DataLoader)

    static constexpr int CONSTANT_MAP_ROW = 5;
    static constexpr int CONSTANT_MAP_COL = 5;
    static constexpr int CONSTANT_CELL_WIDTH = 120;
    static constexpr int CONSTANT_CELL_HEIGHT = 120;
    static constexpr int kCellCount = CONSTANT_MAP_ROW * CONSTANT_MAP_COL;
    static constexpr int kLifeSlots = 5;
    // Life values a tile can show: a sign and at most two digits.
    static constexpr int kMaxLifeMagnitude = 99;

    using Board = std::array<std::array<int, CONSTANT_MAP_COL>, CONSTANT_MAP_ROW>;

    struct SortMap {
        int idx = 0;
        int number = 0;
        SortMap(int i, int n) : idx(i), number(n) {}
    };
    struct CommonClass {
        static bool UseHeart(const SortMap& a, const SortMap& b) { return a.number < b.number; }
    };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static Game1DataLoader* GetInstance() { return m_instance.get(); }
    // What a merged number scores: ten times its value (the model adds it, the block shows it).
    static int64_t MergePoints(int number) { return 10 * static_cast<int64_t>(number); }

    // The token wallet's credit call. The accounts layer installs it: it finds its `VIP` by type and
    // calls SetTokenDef. Empty until then, so game 1 credits nothing.
    static inline std::function<void()> SetTokenDefHook;
    // Game 1's token moment; a missing wallet or a failing call is ignored.
    static void CallSetTokenDef();

    // Opening: resumes the saved run or deals a new one (run by Start, before the screen's Start).
    void Open();
    void StartNewGame();

    // Cells.
    static int GetRow(int index) { return index / CONSTANT_MAP_COL; }
    static int GetCol(int index) { return index % CONSTANT_MAP_COL; }
    static int GetIndex(int row, int col) { return row * CONSTANT_MAP_COL + col; }
    int GetNumber(int row, int col) const { return map[row][col]; }
    int GetNumber(int index) const { return GetNumber(GetRow(index), GetCol(index)); }
    void setNumber(int row, int col, int value) { map[row][col] = value; }
    void setNumber(int index, int value) { setNumber(GetRow(index), GetCol(index), value); }
    void AddNumber(int index, int value) { AddNumber(GetRow(index), GetCol(index), value); }
    void AddNumber(int row, int col, int value);
    static int GetLeftIdx(int row, int col) { return col > 0 ? GetIndex(row, col - 1) : -1; }
    static int GetRightIdx(int row, int col) {
        return col < CONSTANT_MAP_COL - 1 ? GetIndex(row, col + 1) : -1;
    }
    static int GetUpIdx(int row, int col) { return row < CONSTANT_MAP_ROW - 1 ? GetIndex(row + 1, col) : -1; }
    static int GetDownIdx(int row, int col) { return row > 0 ? GetIndex(row - 1, col) : -1; }

    // Life queue.
    void FillLife(bool isNewGame);
    int GetBlood();
    int AddLife();
    bool IsGameOver() const;
    int GetMapMaxNumber() const;

    // Moves and the chain.
    void Delete(int index);
    std::vector<int> GetDeletList(int idx) const;
    void Delete(const std::vector<int>& list, int index);
    void Down();
    void AutoDelete();
    void OnRandomHeart(int idx);
    void UseHeart();
    std::vector<int> Use(int idx);
    void AddScore(int number);
    void SaveGame();

    // Block pool.
    G1Block* CreateBlock(int number, int idx, engine::GameObject* parent);
    engine::GameObject* CreateBlock();
    void FreeBlock(engine::GameObject* obj);

    // Properties.
    bool IsPlaying() const { return isPlaying; }
    void SetIsPlaying(bool value) { isPlaying = value; }
    int FinishCount() const { return m_finishCount; }
    void SetFinishCount(int value) { m_finishCount = value; }
    int Score() const { return m_score; }
    void SetScore(int value) { m_score = value; }
    int MaxScore() const { return m_maxScore; }
    const Board& Map() const { return map; }
    const std::array<int, kLifeSlots>& BloodList() const { return bloodList; }
    int CurPropId() const { return m_curPropId; }
    void SetCurPropId(int value) { m_curPropId = value; }
    int HeartIndex() const { return m_heartIndex; }
    void SetHeartIndex(int value) { m_heartIndex = value; }

    // Raised by a block view when it is tapped.
    engine::MulticastDelegate<G1Block*> DoClickBlock;
    // Raised by the continue dialogs after they refilled the queue.
    engine::MulticastDelegate<> DoFillLife;
    std::function<void()> OnRandomHeartHandle;
    std::function<void(int)> OnUseHeartHandle;
    std::function<void(GameHost*)> OnClickReturnHandle;
    engine::MulticastDelegate<> DoRefreshHandle;
    engine::MulticastDelegate<const std::vector<int>&, int> DoDeleteHandle;
    engine::MulticastDelegate<const std::vector<sDropData>&, const std::vector<int>&> DoDropHandle;
    engine::MulticastDelegate<int> DoCompMaxNumber;

  private:
    static inline engine::Ref<Game1DataLoader> m_instance;

    bool TryResume();
    void DealFirstBoard();
    void FillDeleteList(std::vector<int>& list, int idx) const;
    // A nonzero weighted life, or 0 when the life table is unusable.
    int RandomLife() const;
    // A resumed board that a closed app left mid-chain: holes, a group of three, or no lives.
    bool NeedsSettling() const;
    engine::Routine SettleResumedRun();

    bool isPlaying = false;
    int m_finishCount = 0;
    int m_score = 0;
    int m_maxScore = 0;
    BlockPool<G1Block> m_blockPool;
    Board map{};
    std::array<int, kLifeSlots> bloodList{};
    int m_curPropId = 0;
    int m_heartIndex = -1;
    bool m_lifeTableOk = false;
    engine::CoroutineId m_settleRoutine = 0;
};
