/*
 * Runs the game-2 board: it resumes or deals a run, places shots, merges groups of equal
 * neighbours, packs columns toward the top row and scores the result. Every step changes the map
 * first, saves it and then raises an event, so the stored run is ahead of the animation. A run
 * closed in mid-chain can therefore be stored with holes or unmerged groups, which Open detects
 * and settles one frame later. Merges and drops alternate through the screen's calls until
 * AutoDelete finds no group.
 */
#include "games/number_merge/game2/G2BoardGenerator.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/store.h"
#include "engine/data/templates.h"
#include "engine/text/format.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "foundation/progress/AchiveData.h"
#include "foundation/progress/TaskData.h"
#include "games/number_merge/shared/LifeTable.h"
#include "games/number_merge/shared/TokenSeam.h"

REGISTER_COMPONENT(G2BoardGenerator);

namespace {
constexpr int kGameId = 2;
constexpr const char* kBlockTemplate = "Prefabs/G00201";
constexpr const char* kLifeTableName = "Config/Life2";
constexpr int kGuideNumber = 2;
// Merges double numbers; the largest one an int keeps as a power of two.
constexpr int kMaxNumber = 1 << 30;
constexpr int kTaskMergeCount = 100101;
constexpr int kTaskBestNumber = 100104;
constexpr int kAchiveMergeCount = 2;
constexpr int kAchiveBestScore = 5;
constexpr int kAchiveBestNumber = 6;
constexpr int kNewNumberPopupAbove = 64;
// Draws of 70 to 99 pass, 30 of the 99 possible values, so a coin appears in roughly three of ten
// tries.
constexpr int kCoinDrawFrom = 70;  // of 1..99

bool PowerOfTwo(int value) {
    return value > 0 && value <= kMaxNumber && std::has_single_bit(static_cast<unsigned>(value));
}

// 0 or a power of two: what a cell or a launcher slot may hold.
bool StorableNumber(int value) {
    return value == 0 || PowerOfTwo(value);
}

// Exact for powers of two: 8 has bit width 4, giving 3. The value must be above 0, since 0 would
// give -1.
int Log2(int value) {
    return std::bit_width(static_cast<unsigned>(value)) - 1;
}

template <size_t N>
std::string JoinInts(const int* values) {
    std::string line;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) line += ',';
        line += std::to_string(values[i]);
    }
    return line;
}

// Exactly `count` stored numbers.
bool ParseNumbers(const std::string& line, int count, int* out) {
    // An empty line, as NewBoard stores, fails the count check. On failure `out` may be partly
    // filled, so callers parse into a scratch array and copy only after success.
    auto parts = engine::Split(line, ',');
    if (parts.size() != static_cast<size_t>(count)) return false;
    for (int i = 0; i < count; ++i)
        if (!engine::TryParseInt(parts[i], out[i]) || !StorableNumber(out[i])) return false;
    return true;
}
}  // namespace

void G2BoardGenerator::Awake() {
    m_instance = this;
    G2BlockHost::SetCurrent(this);
    G2ResultHost::SetCurrent(this);
}

void G2BoardGenerator::Start() {
    Open();
}

void G2BoardGenerator::OnDestroy() {
    // Another instance may have registered itself since; only entries that still point here are
    // cleared.
    if (m_instance.get() == this) m_instance = nullptr;
    if (G2BlockHost::Current() == this) G2BlockHost::SetCurrent(nullptr);
    if (G2ResultHost::Current() == this) G2ResultHost::SetCurrent(nullptr);
}

bool G2BoardGenerator::CallSetTokenDef() {
    return TokenSeam::Call(SetTokenDefHook, "game 2");
}

void G2BoardGenerator::Open() {
    GM& gm = GM::GetInstance();
    m_score = gm.GetScore(kGameId);
    m_maxScore = gm.GetScoreRecord(kGameId);
    m_isFinishGuide = engine::PlayerPrefs::GetInt(Constant::LOCALDATA_GUIDEKEY_02, 0) == 1;
    m_lifeTableChecked = false;
    m_coinIndex = -1;
    map = {};
    bloodList = {};
    // A run saved while the guide is unfinished is never resumed; the guide starts on a new board.
    const bool saved = gm.isSavedGame() && m_isFinishGuide;
    const bool resumed = saved && TryResume();
    if (!resumed) {
        // The stored score belongs to the run that could not be read, so it must not carry over to
        // the new board.
        if (saved) m_score = 0;
        NewBoard();
        FillLauncher();
    }
    SaveGame();
    gm.SetSavedGameID(kGameId);
    if (resumed && NeedsSettling()) {
        // Keeps the run marked as playing for the frame until SettleResumedRun takes over.
        isPlaying = true;
        m_settleRoutine = StartCoroutine(SettleResumedRun());
    }
}

bool G2BoardGenerator::TryResume() {
    GM& gm = GM::GetInstance();
    const int savedId = gm.GetSavedGameID();
    if (savedId != kGameId) {
        engine::Debug::LogError(
            engine::Format("game 2: the saved run is of game {0}; a new board is dealt", savedId));
        return false;
    }
    std::array<int, kCellCount> cells{};
    if (!ParseNumbers(gm.GetSavedGameMap(), kCellCount, cells.data())) {
        engine::Debug::LogError("game 2: the saved board line is malformed; a new board is dealt");
        return false;
    }
    std::array<int, kLauncherSlots> slots{};
    if (!ParseNumbers(gm.GetSavedLife(), kLauncherSlots, slots.data())) {
        engine::Debug::LogError("game 2: the saved launcher line is malformed; a new board is dealt");
        return false;
    }
    // The map is written only after both lines have parsed, so a failed resume leaves it empty for
    // NewBoard.
    for (int i = 0; i < kCellCount; ++i) setNumber(i, cells[i]);
    bloodList = slots;
    // A stored launcher without a current number would leave nothing to shoot, so one is drawn.
    if (GetBlood() == 0) AddLife();
    return true;
}

// Comparing vertical neighbours is enough: if a block hangs anywhere below a hole, some empty cell
// in that column has a block directly beneath it.
bool G2BoardGenerator::NeedsSettling() const {
    for (int c = 0; c < CONSTANT_MAP_COL; ++c)
        for (int r = kTopRow; r > 0; --r)
            if (map[r][c] == 0 && map[r - 1][c] != 0) return true;
    for (int i = 0; i < kCellCount; ++i)
        if (GetNumber(i) != 0 && GetDeletList(i).size() >= 2) return true;
    return false;
}

// One frame later, so that the screen has subscribed: the fall and its chain run as after a merge.
engine::Routine G2BoardGenerator::SettleResumedRun() {
    co_await engine::NextFrame{};
    // Cleared before Down, so a StartNewGame reached from one of its handlers does not try to stop
    // the coroutine it is running in.
    m_settleRoutine = 0;
    isPlaying = false;
    Down();
}

void G2BoardGenerator::StopSettling() {
    if (!m_settleRoutine) return;
    StopCoroutine(m_settleRoutine);
    m_settleRoutine = 0;
}

void G2BoardGenerator::StartNewGame() {
    // A pending settle would otherwise call Down on the newly dealt board a frame later.
    StopSettling();
    GM& gm = GM::GetInstance();
    gm.SetSavedGameID(kGameId);
    gm.ResetToNewGame();
    m_isStart = false;
    m_isPuase = false;
    m_isGameOver = false;
    isPlaying = false;
    m_curPropId = 0;
    m_isFinishGuide = engine::PlayerPrefs::GetInt(Constant::LOCALDATA_GUIDEKEY_02, 0) == 1;
    m_lifeTableChecked = false;
    m_coinIndex = -1;
    m_score = 0;
    m_maxScore = gm.GetScoreRecord(kGameId);
    NewBoard();
    FillLauncher();
    SaveGame();
    // Raised last, when board, launcher, score and saved run already agree, because handlers read
    // them from here.
    DoRefreshHandle.Invoke();
}

void G2BoardGenerator::NewBoard() {
    map = {};
    // Blanks the saved lines until the caller's SaveGame writes the new board and launcher; every
    // path that deals a board must end with that call.
    GM::GetInstance().SaveGame("", "", 0, 0);
}

void G2BoardGenerator::FillLauncher() {
    bloodList = {};
    AddLife();
}

// Gives 2 throughout the guide. After it, numbers come from the life table, which is checked once
// per opening or new game; a table that fails is logged once and every draw falls back to 2.
int G2BoardGenerator::NextNumber() {
    if (!m_isFinishGuide) return kGuideNumber;
    if (!m_lifeTableChecked) {
        m_lifeTableChecked = true;
        const std::string error = LifeTable::Check(Configs::TLifes2, kLifeTableName, StorableNumber);
        m_lifeTableOk = error.empty();
        if (!m_lifeTableOk)
            engine::Debug::LogError(engine::Format("game 2: {0}; every number is {1}", error, kGuideNumber));
    }
    if (!m_lifeTableOk) return kGuideNumber;
    // StorableNumber accepts 0 in the table, but 0 means an empty slot, so such a draw is
    // repeated.
    int value = 0;
    while (value == 0) value = LifeTable::Draw(Configs::TLifes2);
    return value;
}

int G2BoardGenerator::AddLife() {
    bloodList[kCurrentSlot] = NextNumber();
    return kCurrentSlot;
}

// Blocks hang from the top, so the first empty cell met going down is where a shot stops. With
// rows 6 and 5 of column 1 filled, it returns row 4, cell 4 * 5 + 1 = 21.
int G2BoardGenerator::LandingCell(int col) const {
    if (col < 0 || col >= CONSTANT_MAP_COL) return -1;
    for (int r = kTopRow; r >= 0; --r)
        if (map[r][col] == 0) return GetIndex(r, col);
    return -1;
}

// Writes the number into the map but neither saves nor reloads the launcher: Delete saves once the
// shot has landed, and the current slot keeps its number until AddLife.
int G2BoardGenerator::AddBock(int col) {
    const int cell = LandingCell(col);
    if (cell < 0) return -1;
    setNumber(cell, GetBlood());
    return GetRow(cell);
}

void G2BoardGenerator::Delete(int index) {
    if (index < 0 || index >= kCellCount) return;
    if (GetNumber(index) != 0)
        Delete(GetDeletList(index), index);
    else
        Down();
}

std::vector<int> G2BoardGenerator::GetDeletList(int index) const {
    std::vector<int> list;
    if (index >= 0 && index < kCellCount) FillDeleteList(list, index);
    return list;
}

// Flood fill over equal neighbours, in which `list` is both the result and the record of visited
// cells. The start cell comes first, and an empty cell yields nothing.
void G2BoardGenerator::FillDeleteList(std::vector<int>& list, int index) const {
    const int number = GetNumber(index);
    if (number == 0 || std::find(list.begin(), list.end(), index) != list.end()) return;
    list.push_back(index);
    const int row = GetRow(index), col = GetCol(index);
    // The column checks stop a group from wrapping around an edge: cells 4 and 5 are adjacent by
    // index but lie in different rows.
    const int left = col > 0 ? index - 1 : -1;
    const int right = col < CONSTANT_MAP_COL - 1 ? index + 1 : -1;
    const int below = row > 0 ? index - CONSTANT_MAP_COL : -1;
    const int above = row < kTopRow ? index + CONSTANT_MAP_COL : -1;
    for (int next : {left, right, below, above})
        if (next != -1 && GetNumber(next) == number) FillDeleteList(list, next);
}

void G2BoardGenerator::Delete(const std::vector<int>& list, int index) {
    if (list.size() <= 1) {
        SaveGame();
        DoNullDelete.Invoke();
        return;
    }
    isPlaying = true;
    // The exponent grows by half the group size, rounded up: two 4s give 8, three or four give 16,
    // five give 32. The shift is done in 64 bits because a full board of large numbers would
    // overflow an int before the cap applies.
    const int64_t grown = static_cast<int64_t>(GetNumber(index)) << ((list.size() + 1) / 2);
    setNumber(index, static_cast<int>(std::min<int64_t>(grown, kMaxNumber)));
    GM& gm = GM::GetInstance();
    AchiveData& achives = AchiveData::GetInstance();
    TaskData& tasks = TaskData::GetInstance();
    // The target cell already holds its grown number, while the others keep the old one until they
    // are zeroed, so they score by what they were. Merging three 8s scores two cells at Log2 = 3:
    // 60 points and 12 experience.
    for (int cell : list) {
        const int v = GetNumber(cell);
        if (cell == index) {
            if (tasks.Has(kTaskBestNumber) && v > tasks.Get(kTaskBestNumber).value) tasks.Add(kTaskBestNumber, v, false);
            if (achives.Has(kAchiveBestNumber) && v > achives.Get(kAchiveBestNumber).value) {
                achives.Add(kAchiveBestNumber, v, false);
                // Fires inside the loop, before the save and DoDeleteHandle. A group from
                // GetDeletList has the target first, so handlers still see the absorbed cells
                // filled.
                if (v > kNewNumberPopupAbove) DoCompMaxNumber.Invoke(v);
            }
            continue;
        }
        const int e = Log2(v);
        AddScore(e);
        gm.AddExp(2 * e);
        achives.Add(kAchiveMergeCount, 1, true);
        tasks.Add(kTaskMergeCount, 1, true);
        setNumber(cell, 0);
    }
    SaveGame();
    DoDeleteHandle.Invoke(list, index);
}

void G2BoardGenerator::AddScore(int n) {
    // A score of 0 means these are the run's first points, so progress toward a token moment left
    // from the previous run is dropped.
    if (m_score == 0) num = 0;
    const int points = 10 * n;
    m_score = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(m_score) + points, INT_MAX));
    // Counting stops once the total is above 500, so credits that keep failing cannot make it grow
    // without limit. For example, 480 + 30 gives 510, and a successful credit sets it back to 0.
    if (num <= kTokenPoints) num += points;
    // Points beyond the moment are dropped; a failed credit keeps them, so the next points try again.
    if (num >= kTokenPoints && CallSetTokenDef()) num = 0;
    if (m_score <= m_maxScore) return;
    m_maxScore = m_score;
    AchiveData::GetInstance().Add(kAchiveBestScore, m_maxScore, false);
    GM::GetInstance().SaveScoreRecord(kGameId, m_maxScore);
}

// Packs each column upward with two positions: r looks for blocks and target is the next place to
// fill. With rows 6 to 3 holding 0, 2, 0, 4, the 2 moves from 5 to 6 and the 4 from 3 to 5. Drops
// are listed top first, so each destination is already free when its move is applied.
void G2BoardGenerator::Down() {
    std::vector<sDropData> drops;
    for (int c = 0; c < CONSTANT_MAP_COL; ++c) {
        int target = kTopRow;
        for (int r = kTopRow; r >= 0; --r) {
            if (map[r][c] == 0) continue;
            if (r != target) {
                map[target][c] = map[r][c];
                map[r][c] = 0;
                drops.emplace_back(GetIndex(r, c), GetIndex(target, c));
            }
            --target;
        }
    }
    SaveGame();
    // Raised even when nothing moved, since the screen's answer to it continues the chain. The
    // second list is empty because this board gets no refill.
    DoDropHandle.Invoke(drops, {});
}

// Scans from the highest index, so a group merges onto its topmost cell, the rightmost one if
// several share that row. Only one group is handled per call; the drop that follows may form or
// break others.
void G2BoardGenerator::AutoDelete() {
    for (int i = kCellCount - 1; i >= 0; --i) {
        if (GetNumber(i) == 0) continue;
        std::vector<int> group = GetDeletList(i);
        if (group.size() >= 2) {
            Delete(group, i);
            return;
        }
    }
    RandomCoinPosition();
}

void G2BoardGenerator::RandomCoinPosition() {
    if (m_coinIndex >= 0) return;
    if (engine::Random::Range(1, 100) < kCoinDrawFrom) return;
    // Candidates are the landing cells of the columns that are not full, so the next shot into the
    // chosen column reaches the coin.
    std::vector<int> cells;
    for (int c = 0; c < CONSTANT_MAP_COL; ++c)
        if (int cell = LandingCell(c); cell >= 0) cells.push_back(cell);
    if (cells.empty()) return;
    // Stored before the handler runs, which can then read the place from CoinIndex.
    m_coinIndex = cells[engine::Random::Range(0, static_cast<int>(cells.size()))];
    if (OnRandomCoinHandle) OnRandomCoinHandle();
}

// Returns the cells it cleared so that the caller can remove their views. It gives no score and
// lets nothing fall; the caller has to follow with Down.
std::vector<int> G2BoardGenerator::Use(int idx, int id) {
    std::vector<int> list;
    if (idx < 0 || idx >= kCellCount) return list;
    const int row = GetRow(idx);
    switch (id) {
        case 1:
            list.push_back(idx);
            break;
        case 2:
            // Clears the tapped row and up to two above it: row 3 takes rows 3 to 5, row 5 only 5
            // and 6. Empty cells are listed too, so the caller must expect cells without a view.
            for (int r = row; r <= std::min(row + 2, kTopRow); ++r)
                for (int c = 0; c < CONSTANT_MAP_COL; ++c) list.push_back(GetIndex(r, c));
            break;
        case 3: {
            const int n = GetNumber(idx);
            for (int c = 0; c < CONSTANT_MAP_COL; ++c)
                for (int r = 0; r < CONSTANT_MAP_ROW; ++r)
                    if (map[r][c] == n) list.push_back(GetIndex(r, c));
            break;
        }
        default:
            break;
    }
    for (int cell : list) setNumber(cell, 0);
    SaveGame();
    return list;
}

// From here NextNumber draws from the table, and the stored flag lets later openings resume a
// saved run.
void G2BoardGenerator::FinishGuide() {
    m_isFinishGuide = true;
    engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_02, 1);
}

// An empty board gives 1, not 0.
int G2BoardGenerator::GetMapMaxNumber() const {
    int best = 1;
    for (const auto& row : map)
        for (int v : row) best = std::max(best, v);
    return best;
}

void G2BoardGenerator::SaveGame() {
    // Written in index order from the bottom row up, the order in which TryResume reads it back.
    std::array<int, kCellCount> cells{};
    for (int i = 0; i < kCellCount; ++i) cells[i] = GetNumber(i);
    GM& gm = GM::GetInstance();
    gm.SaveGame(JoinInts<kCellCount>(cells.data()), JoinInts<kLauncherSlots>(bloodList.data()), GM::kSkipPosition,
                GM::kSkipPosition);
    gm.SaveScore(kGameId, m_score);
}

G2Block* G2BoardGenerator::CreateBlock(int number, int idx, engine::GameObject* parent) {
    return m_blockPool.Take(
        number, idx, parent, [this] { return engine::Templates::Instantiate(kBlockTemplate, gameObject()); }, "game 2");
}

// The click handler is removed as the view enters the pool, so a reused block does not answer for
// its former cell.
void G2BoardGenerator::FreeBlock(engine::GameObject* obj) {
    m_blockPool.Give(obj, [](G2Block& block) { block.RemoveClick(); });
}
