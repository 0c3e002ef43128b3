/*
 * Keeps the player's profile: gems, level, experience, skin, scores and the saved game. Init has
 * to run first, because it loads the fields that later gem and experience changes build on.
 * Changes go to the store and, for gems, experience, records and skin, are then announced on the
 * event bus. Scores and skin statuses are not held in fields; each change reads the stored list,
 * replaces one slot and writes the whole list back.
 */
#include "foundation/profile/GM.h"

#include <climits>

#include "engine/core/log.h"
#include "engine/data/store.h"
#include "engine/text/format.h"
#include "foundation/progress/AchiveData.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/Constant.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/StoredValues.h"

using engine::PlayerPrefs;

namespace {
constexpr const char* kScoreDefault = "0,0,0";

// The stored per-game list ("a,b,c", one value per game id) and the slot of `gameID` in it, which is
// null for an id outside the list.
struct GameScores {
    explicit GameScores(const char* key, int gameID)
        : values(StoredValues::ReadIntList(key, kScoreDefault)),
          slot(gameID >= 1 && gameID <= static_cast<int>(values.size()) ? &values[gameID - 1] : nullptr) {}
    GameScores(const GameScores&) = delete;  // slot points into values
    GameScores& operator=(const GameScores&) = delete;
    int value() const { return slot ? *slot : 0; }
    std::string joined() const { return StoredValues::JoinInts(values, 3); }

    // Must stay declared before slot: members are initialised in declaration order, and slot takes
    // the address of an element in here.
    std::vector<int> values;
    int* slot;
};
constexpr const char* kSkinDataDefault = "0,1";
constexpr const char* kSkinFreeTimeDefault = "-1,-1";
constexpr int kGameCount = 3;
constexpr int kSkinCount = 2;
constexpr int kFinishCountCap = 10;

int FinishCount() { return StoredValues::ReadInt(Constant::LOCAL_ISFRISTFINISH, 0, 0, kFinishCountCap); }

const TPlayer* LevelRow(int level) { return Configs::TPlayers.Find(std::to_string(level)); }
}  // namespace

GM& GM::GetInstance() {
    if (!g_intance) g_intance = new GM();
    return *g_intance;
}

bool GM::Init() {
    SaveInstallTime();
    LoadLocalData();
    return true;
}

void GM::LoadLocalData() {
    diamond = StoredValues::ReadInt(Constant::LOCAL_DATA_DIAMOND, 0, 0, INT_MAX);
    lv = StoredValues::ReadInt(Constant::LOCAL_DATA_LEVEL, 1, 1, Constant::CONSTANT_MAXLV);
    exp = StoredValues::ReadInt(Constant::LOCAL_DATA_EXP, 0, 0, INT_MAX);
    m_gameId = GetSavedGameID();
    m_skinID = GetLocalSkinID();
}

void GM::SaveInstallTime() {
    std::string stored = PlayerPrefs::GetString(Constant::LOCAL_DATA_INITTIME, "-1");
    engine::DateTime date;
    // A malformed date reads as "not stored": storing today keeps every later start from being the
    // install day again.
    if (stored == "-1" || !engine::ParseDate(stored, date)) {
        if (stored != "-1") engine::Debug::LogWarning("malformed install date replaced by today");
        PlayerPrefs::SetString(Constant::LOCAL_DATA_INITTIME, engine::FormatDate(engine::Clock::Get().Now()));
    }
}

engine::DateTime GM::GetInstallTime() const {
    return StoredValues::ReadDate(Constant::LOCAL_DATA_INITTIME,
                                  PlayerPrefs::GetString(Constant::LOCAL_DATA_INITTIME, "-1"));
}

bool GM::IsNewUser() const { return (engine::Clock::Get().Now() - GetInstallTime()).Days() == 0; }

int GM::AddDiamond(int value, bool isPlayAni) {
    diamond = StoredValues::SaturatingAdd(diamond, value);
    PlayerPrefs::SetInt(Constant::LOCAL_DATA_DIAMOND, diamond);
    // Gems are paid for: this frame's save goes to the disk at once.
    PlayerPrefs::RequestDurableSave();
    // Handlers receive the amount passed in, not the new balance.
    GlobalEventHandle::EmitGetDiamondHandle(value, isPlayAni);
    return diamond;
}

bool GM::ConsumeGEM(int value) {
    // Checked before anything changes, so a refused spend leaves the balance and the store alone
    // and raises no event.
    if (!isFullGEM(value)) {
        engine::Debug::LogWarning("gem spend refused: balance too low");
        return false;
    }
    diamond -= value;
    PlayerPrefs::SetInt(Constant::LOCAL_DATA_DIAMOND, diamond);
    PlayerPrefs::RequestDurableSave();
    GlobalEventHandle::EmitConsumeDiamondHandle(value);
    return true;
}

// Adds experience and returns true when at least one level was gained. A level is passed only when
// exp exceeds its row: if the row asks for 100, going from 90 to 120 gains a level and leaves 20,
// while exactly 100 stays put.
bool GM::AddExp(int value) {
    exp = StoredValues::SaturatingAdd(exp, value);
    if (lv >= Constant::CONSTANT_MAXLV) {
        lv = Constant::CONSTANT_MAXLV;
        const TPlayer* top = LevelRow(Constant::CONSTANT_MAXLV);
        if (!top) {
            engine::Debug::LogError("level table has no row 120");
            return false;
        }
        // Capping at the top row also means the test further down finds nothing to pass, so a
        // player at the maximum never enters the level loop.
        if (exp > top->Exp) exp = top->Exp;
    }
    PlayerPrefs::SetInt(Constant::LOCAL_DATA_EXP, exp);
    // Sent before any level is worked out, so its handlers may see exp above the current row's
    // requirement; the event with true follows once level and remainder are stored.
    GlobalEventHandle::EmitAddExpHandle(false);

    const TPlayer* found = LevelRow(lv);
    if (!found || exp <= found->Exp) return false;
    TPlayer row = *found;
    do {
        exp -= row.Exp;
        lv += 1;
        // Inside the loop so that a gain crossing two levels counts twice.
        AchiveData::GetInstance().Add(Constant::CONSATNT_ACHIVE_TYPE_1, 1, true);
        // If the table lacks the next row, the previous requirement stays in force and the loop
        // still ends, because exp keeps shrinking or the level reaches the maximum.
        if (const TPlayer* next = LevelRow(lv)) row = *next;
        if (lv >= Constant::CONSTANT_MAXLV) {
            lv = Constant::CONSTANT_MAXLV;
            if (const TPlayer* top = LevelRow(Constant::CONSTANT_MAXLV); top && exp > top->Exp) exp = top->Exp;
            break;
        }
    } while (exp > row.Exp);
    PlayerPrefs::SetInt(Constant::LOCAL_DATA_EXP, exp);
    PlayerPrefs::SetInt(Constant::LOCAL_DATA_LEVEL, lv);
    GlobalEventHandle::EmitAddExpHandle(true);
    return true;
}

void GM::SetSavedGameID(int id) {
    m_gameId = id;
    PlayerPrefs::SetInt(Constant::LOCAL_GAMEID, id);
}

int GM::GetSavedGameID() const { return StoredValues::ReadInt(Constant::LOCAL_GAMEID, 0, 0, kGameCount); }
std::string GM::GetSavedGameMap() const { return PlayerPrefs::GetString(Constant::LOCAL_OLDGAME, ""); }
std::string GM::GetSavedLife() const { return PlayerPrefs::GetString(Constant::LOCAL_OLDLIFE, ""); }

std::pair<float, float> GM::GetSavedPos() const {
    return {PlayerPrefs::GetFloat(Constant::LOCAL_OLDPOSX, 0), PlayerPrefs::GetFloat(Constant::LOCAL_OLDPOSY, 0)};
}

// Saves only the parts that are given: an empty string or kSkipPosition leaves the stored part as
// it was. It therefore cannot be used to erase a saved map or life value.
void GM::SaveGame(const std::string& value, const std::string& life, float x, float y) {
    if (!value.empty()) PlayerPrefs::SetString(Constant::LOCAL_OLDGAME, value);
    if (!life.empty()) PlayerPrefs::SetString(Constant::LOCAL_OLDLIFE, life);
    if (x != kSkipPosition) PlayerPrefs::SetFloat(Constant::LOCAL_OLDPOSX, x);
    if (y != kSkipPosition) PlayerPrefs::SetFloat(Constant::LOCAL_OLDPOSY, y);
}

// Overwrites the last score even with a lower one, whereas SaveScoreRecord accepts only a higher
// one. Ids outside the list are ignored.
void GM::SaveScore(int gameID, int score) {
    GameScores scores(Constant::LOCAL_OLDSCORE, gameID);
    if (!scores.slot) return;
    *scores.slot = score;
    PlayerPrefs::SetString(Constant::LOCAL_OLDSCORE, scores.joined());
}

int GM::GetScore(int gameID) const { return GameScores(Constant::LOCAL_OLDSCORE, gameID).value(); }

void GM::SaveScoreRecord(int gameID, int score) {
    GameScores records(Constant::LOCAL_RECORD_SCORE, gameID);
    if (!records.slot || score <= *records.slot) return;
    *records.slot = score;
    std::string joined = records.joined();
    PlayerPrefs::SetString(Constant::LOCAL_RECORD_SCORE, joined);
    // Handlers get every game's record as text, not just the changed one: a first record of 250 in
    // game 2 arrives as "0", "250", "0".
    GlobalEventHandle::EmitRefreshMaxScoreHandle(engine::Split(joined, ','));
}

int GM::GetScoreRecord(int gameID) const { return GameScores(Constant::LOCAL_RECORD_SCORE, gameID).value(); }

void GM::SaveG003ScoreRecord(int LvID, int CheckPoint) {
    // An unplayed level reads as -1, so reaching checkpoint 0 already counts as a record.
    if (CheckPoint > GetG003ScoreRecord(LvID))
        PlayerPrefs::SetString(Constant::LOCAL_G003_RECORD_SCORE + std::to_string(LvID), std::to_string(CheckPoint));
}

int GM::GetG003ScoreRecord(int LvID) const {
    std::string key = Constant::LOCAL_G003_RECORD_SCORE + std::to_string(LvID);
    int value = -1;
    if (!engine::TryParseInt(PlayerPrefs::GetString(key, "-1"), value)) {
        engine::Debug::LogWarning("malformed stored value, read as default: " + key);
        return -1;
    }
    return StoredValues::InRange(key, value, -1, INT_MAX) ? value : -1;
}

bool GM::isFirstGame() const { return PlayerPrefs::GetInt(Constant::LOCAL_FIRSTGAME, 0) == 0; }
void GM::SetFristGame() { PlayerPrefs::SetInt(Constant::LOCAL_FIRSTGAME, 1); }
// Stays true until two finishes have been counted, not just one.
bool GM::IsFirstFinishGame() const { return FinishCount() < 2; }

void GM::SetFirstFinishGame() {
    int count = FinishCount();
    // Stops at the cap, so the stored count does not grow past the range FinishCount passes when
    // reading it.
    if (count < kFinishCountCap) PlayerPrefs::SetInt(Constant::LOCAL_ISFRISTFINISH, count + 1);
}

bool GM::isFirstShare() const { return PlayerPrefs::GetInt(Constant::LOCALDATA_FIRSTSHARE, 0) == 0; }
// Storing 0 makes isFirstShare true again; any other value makes it false.
void GM::ResetFirstShare(int value) { PlayerPrefs::SetInt(Constant::LOCALDATA_FIRSTSHARE, value); }

int GM::GetLocalSkinID() const { return StoredValues::ReadInt(Constant::LOCALDATA_SKIN_ID, 1, 1, kSkinCount); }

// Updates the field and the store before the event, so handlers that redraw already read the new
// skin.
void GM::SetLocalSkinID(int id) {
    m_skinID = id;
    PlayerPrefs::SetInt(Constant::LOCALDATA_SKIN_ID, id);
    GlobalEventHandle::DoTransiformSkin.Invoke();
}

std::vector<int> GM::GetSkinData() const {
    std::vector<int> skins = StoredValues::ReadIntList(Constant::LOCALDATA_SKIN_DATA, kSkinDataDefault);
    // A short list leaves the skins it does not name as they start (locked), never owned.
    std::vector<int> defaults;
    StoredValues::ParseIntList(kSkinDataDefault, defaults);
    // A stored "0" is filled up to 0, 1; a list longer than the default keeps its extra entries.
    for (size_t i = skins.size(); i < defaults.size(); ++i) skins.push_back(defaults[i]);
    return skins;
}

bool GM::SetSkinData(int skinID, int status) {
    auto skins = GetSkinData();
    // Ids start at 1, and one outside the list stores nothing.
    if (skinID < 1 || skinID > static_cast<int>(skins.size())) return false;
    skins[skinID - 1] = status;
    PlayerPrefs::SetString(Constant::LOCALDATA_SKIN_DATA, StoredValues::JoinInts(skins, 2));
    return true;
}

engine::DateTime GM::GetSkinFreeTime(int skinID) const {
    auto entries = engine::Split(PlayerPrefs::GetString(Constant::LOCALDATA_SKIN_FREE_TIME, kSkinFreeTimeDefault), ',');
    // An id without an entry is treated just like a stored "-1".
    std::string entry = skinID >= 1 && skinID <= static_cast<int>(entries.size()) ? entries[skinID - 1] : "-1";
    return StoredValues::ReadDate(Constant::LOCALDATA_SKIN_FREE_TIME, entry);
}

// Ends the free use of skins with status 2 by setting them back to 1. More than three days must
// have passed by a whole day: with a stored date of the 1st, the limit is the 4th and the skin is
// reset from the 5th.
void GM::ResetSkinFreeTime() {
    auto skins = GetSkinData();
    engine::DateTime now = engine::Clock::Get().Now();
    for (int id = 1; id <= static_cast<int>(skins.size()); ++id) {
        if (skins[id - 1] != 2) continue;
        if ((now - GetSkinFreeTime(id).AddDays(3)).Days() > 0) {
            SetSkinData(id, 1);
            // If the expired skin is the one in use, the player returns to skin 1, through the
            // setter so that screens are told.
            if (id == m_skinID) SetLocalSkinID(1);
        }
    }
}

// The comparison is strict and draws start at 1, so a value of 1 or less never succeeds.
bool GM::IsRandomStatus(int value) { return engine::Random::Range(1, 100) < value; }
