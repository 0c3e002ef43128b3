/*
 * Keeps the state of one run, a board of 25 cells, five lives, the score and a heart, and saves
 * the board and lives as lines of integers. It changes its numbers at once and then tells its
 * listeners, who animate and call back. Delete raises DoDeleteHandle, Down fills the gaps and
 * raises DoDropHandle, and AutoDelete merges the next group or, without one, spends the heart. The
 * chain does not loop by itself: after a merge a listener has to call Down, and after a drop it
 * has to clear isPlaying and call AutoDelete.
 */
#include "games/number_merge/game1/Game1DataLoader.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/store.h"
#include "engine/data/templates.h"
#include "engine/text/format.h"
#include "foundation/progress/AchiveData.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "foundation/progress/TaskData.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/shared/LifeTable.h"
#include "games/number_merge/shared/TokenSeam.h"

REGISTER_COMPONENT(Game1DataLoader);

namespace {
constexpr int kGameId = 1;
constexpr const char* kBlockTemplate = "Prefabs/G00101";
constexpr int kTaskMergeCount = 100101;
constexpr int kTaskBestNumber = 100103;
constexpr int kAchiveMergeCount = 2;
constexpr int kAchiveBestNumber = 3;
constexpr int kAchiveProps = 4;
constexpr int kAchiveBestScore = 5;
constexpr int kNewNumberPopupFrom = 6;
constexpr int kHeartDrawFrom = 97;  // of 1..99
// A cell grows by one per merge, so a stored cell beyond this can only come from a damaged line.
constexpr int kMaxStoredCell = 9999;

// The board of a player's first run, row 0 first.
constexpr Game1DataLoader::Board kFirstBoard = {{
    {4, 1, 1, 5, 5},
    {1, 3, 2, 4, 2},
    {3, 2, 1, 2, 1},
    {3, 2, 1, 2, 3},
    {5, 4, 5, 3, 2},
}};

int RandomCell() {
    // The upper bound is exclusive, so a cell gets 1 to 5.
    return engine::Random::Range(1, 6);
}

bool ShowableLife(int value) {
    return value >= -Game1DataLoader::kMaxLifeMagnitude && value <= Game1DataLoader::kMaxLifeMagnitude;
}

std::string JoinInts(const int* values, int count) {
    std::string line;
    for (int i = 0; i < count; ++i) {
        if (i > 0) line += ',';
        line += std::to_string(values[i]);
    }
    return line;
}

// 25 integers from 0 to kMaxStoredCell in index order.
bool ParseBoardLine(const std::string& line, Game1DataLoader::Board& out) {
    // A bad entry late in the line leaves the output partly filled, so the caller should pass a
    // scratch board, as TryResume does.
    auto parts = engine::Split(line, ',');
    if (parts.size() != static_cast<size_t>(Game1DataLoader::kCellCount)) return false;
    for (int i = 0; i < Game1DataLoader::kCellCount; ++i) {
        int value = 0;
        if (!engine::TryParseInt(parts[i], value) || value < 0 || value > kMaxStoredCell) return false;
        out[Game1DataLoader::GetRow(i)][Game1DataLoader::GetCol(i)] = value;
    }
    return true;
}

// Integers, the first five taken; empty slots may only trail the filled ones.
bool ParseLifeLine(const std::string& line, std::array<int, Game1DataLoader::kLifeSlots>& out) {
    out = {};
    auto parts = engine::Split(line, ',');
    bool sawEmpty = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        int value = 0;
        if (!engine::TryParseInt(parts[i], value) || !ShowableLife(value)) return false;
        // Entries past the fifth must still be valid numbers, but they are not kept.
        if (i >= out.size()) continue;
        if (value != 0 && sawEmpty) return false;
        sawEmpty = sawEmpty || value == 0;
        out[i] = value;
    }
    return true;
}
}  // namespace

void Game1DataLoader::Awake() {
    m_instance = this;
}

void Game1DataLoader::Start() {
    Open();
}

void Game1DataLoader::OnDestroy() {
    // Another instance may have registered itself in the meantime, and its entry must stay.
    if (m_instance.get() == this) m_instance = nullptr;
}

void Game1DataLoader::CallSetTokenDef() {
    TokenSeam::Call(SetTokenDefHook, "game 1");
}

void Game1DataLoader::Open() {
    // A bad table does not stop the game. RandomLife then gives 0, AddLife reports -1, and the run
    // goes on with the lives it has.
    std::string tableError = LifeTable::Check(Configs::TLifes, "Config/Life", ShowableLife);
    m_lifeTableOk = tableError.empty();
    if (!m_lifeTableOk) engine::Debug::LogError("game 1: " + tableError + "; no life can be drawn");

    GM& gm = GM::GetInstance();
    m_score = gm.GetScore(kGameId);
    m_maxScore = gm.GetScoreRecord(kGameId);
    m_heartIndex = -1;
    map = {};
    bloodList = {};
    bool resumed = gm.GetSavedGameID() != 0 && TryResume();
    if (!resumed) {
        // The score read above belongs to the run that was refused, so the new deal must not take
        // it over.
        if (gm.GetSavedGameID() != 0) m_score = 0;
        DealFirstBoard();
        FillLife(true);
    }
    SaveGame();
    gm.SetSavedGameID(kGameId);
    if (resumed && NeedsSettling()) {
        // Holds the board as busy for the frame until the routine calls Down.
        isPlaying = true;
        m_settleRoutine = StartCoroutine(SettleResumedRun());
    }
}

bool Game1DataLoader::TryResume() {
    GM& gm = GM::GetInstance();
    int savedId = gm.GetSavedGameID();
    if (savedId != kGameId) {
        engine::Debug::LogError(
            engine::Format("game 1: the saved run is of game {0}; a new run is dealt", savedId));
        return false;
    }
    Board board{};
    if (!ParseBoardLine(gm.GetSavedGameMap(), board)) {
        engine::Debug::LogError("game 1: the saved board line is malformed; a new run is dealt");
        return false;
    }
    std::array<int, kLifeSlots> lives{};
    if (!ParseLifeLine(gm.GetSavedLife(), lives)) {
        engine::Debug::LogError("game 1: the saved life line is malformed; a new run is dealt");
        return false;
    }
    // Both lines were parsed into locals and are taken over together, so a refused save leaves map
    // and bloodList unchanged.
    map = board;
    bloodList = lives;
    return true;
}

bool Game1DataLoader::NeedsSettling() const {
    // Delete saves before the gaps are filled, so a run left during a merge comes back with empty
    // cells. A group of three or a run without lives also needs the chain to run before play can
    // go on.
    if (IsGameOver()) return true;
    for (int i = 0; i < kCellCount; ++i)
        if (GetNumber(i) == 0 || GetDeletList(i).size() >= 3) return true;
    return false;
}

// One frame later, so that the screen has subscribed: the drop and its chain run as after a move and
// end in the screen's game-over test.
engine::Routine Game1DataLoader::SettleResumedRun() {
    co_await engine::NextFrame{};
    // Zeroed first, so that StartNewGame does not try to stop a routine that has already done its
    // waiting.
    m_settleRoutine = 0;
    isPlaying = false;
    Down();
}

void Game1DataLoader::StartNewGame() {
    // A settling routine still waiting would call Down on the newly dealt board, so it is stopped
    // and its busy flag taken back.
    if (m_settleRoutine) {
        StopCoroutine(m_settleRoutine);
        m_settleRoutine = 0;
        isPlaying = false;
    }
    GM::GetInstance().SetSavedGameID(kGameId);
    m_heartIndex = -1;
    m_curPropId = 0;
    m_score = 0;
    m_maxScore = GM::GetInstance().GetScoreRecord(kGameId);
    map = {};
    DealFirstBoard();
    FillLife(true);
    SaveGame();
    // Raised last, when board, lives and score already belong to the new run.
    DoRefreshHandle.Invoke();
}

void Game1DataLoader::DealFirstBoard() {
    // Until this flag is stored, the deal is the fixed board instead of a random one.
    if (engine::PlayerPrefs::GetInt(Constant::LOCALDATA_GUIDEKEY_0102, 0) == 0) {
        map = kFirstBoard;
        return;
    }
    // Cells not yet dealt must hold 0, which no dealt number equals. This lets the group test
    // below run on a board that is only partly filled.
    map = {};
    for (int i = 0; i < kCellCount; ++i) {
        setNumber(i, RandomCell());
        // At most two earlier neighbours (left, below) can rule values out, so this ends.
        while (GetDeletList(i).size() >= 3) setNumber(i, RandomCell());
    }
}

void Game1DataLoader::AddNumber(int row, int col, int value) {
    // Added in 64 bits so that a large sum cannot wrap, then kept at 0 or above: a life of -2 on a
    // cell of 1 leaves 0, an empty cell that Delete(int) sends on to Down for refilling.
    int64_t sum = static_cast<int64_t>(map[row][col]) + value;
    map[row][col] = static_cast<int>(std::clamp<int64_t>(sum, 0, INT_MAX));
}

int Game1DataLoader::RandomLife() const {
    if (!m_lifeTableOk) return 0;
    // Zero marks an empty slot, so a drawn 0 is thrown back and drawn again.
    int value = 0;
    while (value == 0) value = LifeTable::Draw(Configs::TLifes);
    return value;
}

void Game1DataLoader::FillLife(bool isNewGame) {
    bloodList = {};
    // A new run starts with five lives of 1; otherwise each slot is drawn from the table.
    for (int& slot : bloodList) slot = isNewGame ? 1 : RandomLife();
    SaveGame();
}

int Game1DataLoader::GetBlood() {
    if (IsGameOver()) return 0;
    int front = bloodList[0];
    // The rest move up so that the empty slots stay at the end: 3,-1,2,0,0 gives out 3 and leaves
    // -1,2,0,0,0. Nothing is saved here; both ways through Delete(int) end in a save.
    std::move(bloodList.begin() + 1, bloodList.end(), bloodList.begin());
    bloodList.back() = 0;
    return front;
}

int Game1DataLoader::AddLife() {
    // The filled slots come first, so the first zero is the end of the queue. The caller gets the
    // slot number to place its tile, or -1 when nothing was added.
    auto slot = std::find(bloodList.begin(), bloodList.end(), 0);
    if (slot == bloodList.end()) return -1;
    int value = RandomLife();
    if (value == 0) return -1;
    *slot = value;
    return static_cast<int>(slot - bloodList.begin());
}

bool Game1DataLoader::IsGameOver() const {
    return std::all_of(bloodList.begin(), bloodList.end(), [](int v) { return v == 0; });
}

int Game1DataLoader::GetMapMaxNumber() const {
    // Starting at 1 means that even an empty board reports 1.
    int best = 1;
    for (const auto& row : map)
        for (int v : row) best = std::max(best, v);
    return best;
}

void Game1DataLoader::Delete(int index) {
    // An emptied cell has no number to match, so the gap is closed at once without a merge.
    if (GetNumber(index) > 0)
        Delete(GetDeletList(index), index);
    else
        Down();
}

std::vector<int> Game1DataLoader::GetDeletList(int idx) const {
    std::vector<int> list;
    FillDeleteList(list, idx);
    return list;
}

void Game1DataLoader::FillDeleteList(std::vector<int>& list, int idx) const {
    // This test ends the recursion, since neighbours lead back to each other. The starting cell
    // always goes in first, so a cell without equal neighbours gives a list of one.
    if (std::find(list.begin(), list.end(), idx) != list.end()) return;
    list.push_back(idx);
    const int number = GetNumber(idx);
    const int row = GetRow(idx), col = GetCol(idx);
    for (int next : {GetLeftIdx(row, col), GetRightIdx(row, col), GetDownIdx(row, col), GetUpIdx(row, col)})
        if (next != -1 && GetNumber(next) == number) FillDeleteList(list, next);
}

void Game1DataLoader::Delete(const std::vector<int>& list, int index) {
    // Fewer than three cells do not merge: the move is saved, but no event is raised and isPlaying
    // is left as it was.
    if (list.size() <= 2) {
        SaveGame();
        return;
    }
    isPlaying = true;
    // Raised before the loop, so that the loop reads the new number at the target and the old one
    // in the other cells. Three 4s leave a 5 at the target, and the two others each score as a 4
    // and are emptied.
    AddNumber(index, 1);
    GM& gm = GM::GetInstance();
    AchiveData& achives = AchiveData::GetInstance();
    TaskData& tasks = TaskData::GetInstance();
    for (int idx : list) {
        const int v = GetNumber(idx);
        if (idx == index) {
            if (tasks.Has(kTaskBestNumber) && v > tasks.Get(kTaskBestNumber).value)
                tasks.Add(kTaskBestNumber, v, false);
            if (achives.Has(kAchiveBestNumber) && v > achives.Get(kAchiveBestNumber).value) {
                achives.Add(kAchiveBestNumber, v, false);
                // The popup needs both a new best in the achievement and a number of at least 6,
                // so early small records pass without it.
                if (v >= kNewNumberPopupFrom) DoCompMaxNumber.Invoke(v);
            }
            continue;
        }
        AddScore(v);
        gm.AddExp(v);
        achives.Add(kAchiveMergeCount, 1, true);
        tasks.Add(kTaskMergeCount, 1, true);
        setNumber(idx, 0);
    }
    OnRandomHeart(index);
    SaveGame();
    // Raised after the save, so listeners see the finished numbers and may call back into the
    // model.
    DoDeleteHandle.Invoke(list, index);
}

void Game1DataLoader::OnRandomHeart(int idx) {
    // One heart at a time: while one is out, merges draw no other.
    if (m_heartIndex != -1) return;
    // The draw is from 1 to 99 and 97, 98 and 99 win, so about 3 merges in 100 bring a heart.
    if (engine::Random::Range(1, 100) < kHeartDrawFrom) return;
    m_heartIndex = idx;
    if (OnRandomHeartHandle) OnRandomHeartHandle();
}

void Game1DataLoader::Down() {
    std::vector<sDropData> drops;
    std::vector<int> news;
    for (int c = 0; c < CONSTANT_MAP_COL; ++c) {
        // The next row to fill, counted from the bottom. A column of 2,0,3,0,1 becomes 2,3,1 with
        // the drops 2 to 1 and 4 to 2, and rows 3 and 4 get new cells. A source row is never below
        // its goal, so no number is overwritten before it has moved.
        int k = 0;
        for (int r = 0; r < CONSTANT_MAP_ROW; ++r) {
            if (map[r][c] <= 0) continue;
            if (r != k) {
                map[k][c] = map[r][c];
                map[r][c] = 0;
                drops.emplace_back(GetIndex(r, c), GetIndex(k, c));
            }
            ++k;
        }
        for (int r = k; r < CONSTANT_MAP_ROW; ++r) {
            map[r][c] = RandomCell();
            news.push_back(GetIndex(r, c));
        }
    }
    SaveGame();
    // Raised even when both lists are empty, since the listener's drop is what leads on to
    // AutoDelete.
    DoDropHandle.Invoke(drops, news);
}

void Game1DataLoader::AutoDelete() {
    // Goes from the highest index down and merges one group per call, onto the highest cell of
    // that group. Other groups wait for the next call, because the drop in between can change
    // them.
    for (int i = kCellCount - 1; i >= 0; --i) {
        if (GetNumber(i) <= 0) continue;
        std::vector<int> group = GetDeletList(i);
        if (group.size() >= 3) {
            Delete(group, i);
            return;
        }
    }
    UseHeart();
}

void Game1DataLoader::UseHeart() {
    if (m_heartIndex == -1) return;
    std::vector<SortMap> cells;
    for (int i = 0; i < kCellCount; ++i) cells.emplace_back(i, GetNumber(i));
    // Stable, so the lowest cell index wins among equal numbers.
    std::stable_sort(cells.begin(), cells.end(), CommonClass::UseHeart);
    // The number rises at once, but the heart stays set; the listener has to clear it when its
    // animation is done.
    const int target = cells.front().idx;
    AddNumber(target, 1);
    if (OnUseHeartHandle) OnUseHeartHandle(target);
}

std::vector<int> Game1DataLoader::Use(int idx) {
    if (idx < 0 || idx >= kCellCount) return {};
    // Cell and prop are checked before the gems are taken, so a call that cannot work costs
    // nothing. Prop ids count from 1, the price list from 0.
    if (m_curPropId < 1 || m_curPropId > static_cast<int>(Constant::COMMON_CONFIG_PROP.size())) {
        engine::Debug::LogWarning(engine::Format("game 1: no prop {0}", m_curPropId));
        return {};
    }
    if (!GM::GetInstance().ConsumeGEM(Constant::COMMON_CONFIG_PROP[m_curPropId - 1])) return {};
    std::vector<int> list;
    const int row = GetRow(idx), col = GetCol(idx);
    switch (m_curPropId) {
        case 1:
            list.push_back(idx);
            AudioManager::Effect("sound_eff_item_bomb");
            break;
        case 2:
            for (int c = 0; c < CONSTANT_MAP_COL; ++c) list.push_back(GetIndex(row, c));
            // The tapped cell is already in the row, so it is left out of the column: 5 and 4
            // cells make 9 without a duplicate.
            for (int r = 0; r < CONSTANT_MAP_ROW; ++r)
                if (r != row) list.push_back(GetIndex(r, col));
            AudioManager::Effect("sound_eff_item_hammer");
            break;
        default: {
            const int n = GetNumber(idx);
            for (int c = 0; c < CONSTANT_MAP_COL; ++c)
                for (int r = 0; r < CONSTANT_MAP_ROW; ++r)
                    if (map[r][c] == n) list.push_back(GetIndex(r, c));
            AudioManager::Effect("sound_eff_item_star");
            break;
        }
    }
    // The cells stay empty until Down is called. An empty list as result means that nothing was
    // used or paid.
    for (int cell : list) setNumber(cell, 0);
    AchiveData::GetInstance().Add(kAchiveProps, 1, true);
    SaveGame();
    return list;
}

void Game1DataLoader::AddScore(int number) {
    // Held at INT_MAX, so a very long run stops counting instead of turning negative.
    m_score = static_cast<int>(std::clamp<int64_t>(m_score + MergePoints(number), 0, INT_MAX));
    // Matching the record is not enough; it is stored again only when it is beaten.
    if (m_score <= m_maxScore) return;
    m_maxScore = m_score;
    AchiveData::GetInstance().Add(kAchiveBestScore, m_maxScore, false);
    GM::GetInstance().SaveScoreRecord(kGameId, m_maxScore);
}

void Game1DataLoader::SaveGame() {
    std::array<int, kCellCount> cells{};
    // Written in index order, the order in which ParseBoardLine reads the cells back.
    for (int i = 0; i < kCellCount; ++i) cells[i] = GetNumber(i);
    GM& gm = GM::GetInstance();
    gm.SaveGame(JoinInts(cells.data(), kCellCount), JoinInts(bloodList.data(), kLifeSlots), GM::kSkipPosition,
                GM::kSkipPosition);
    gm.SaveScore(kGameId, m_score);
}

G1Block* Game1DataLoader::CreateBlock(int number, int idx, engine::GameObject* parent) {
    // The function passed in lets the pool make a new view from the template when it needs one.
    return m_blockPool.Take(number, idx, parent, [this] { return CreateBlock(); }, "game 1");
}

engine::GameObject* Game1DataLoader::CreateBlock() {
    return engine::Templates::Instantiate(kBlockTemplate, gameObject());
}

void Game1DataLoader::FreeBlock(engine::GameObject* obj) {
    // The view's click and any running fade are removed as it goes back, so its next use does not
    // inherit them.
    m_blockPool.Give(obj, [](G1Block& block) {
        block.RemoveClick();
        block.StopFade();
    });
}
