/*
 * Answers the menu's questions about categories and levels by combining the config tables with the
 * stored records. Start caches the records in m_lv_score, and the instance queries read that copy,
 * so they lag behind later wins until LoadScore runs again. StartNewGame and the static IsUnlocked
 * read the stored records afresh. Both routes use NextPlace, so the level offered and the levels
 * allowed follow the same rule.
 */
#include "games/line_connect/menu/G3MapData.h"

#include <algorithm>

#include "engine/core/log.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/GM.h"
#include "games/line_connect/model/G3BoardGenerator.h"

REGISTER_COMPONENT(G3MapData);

namespace {

// Before any level is won the best level reads as the one before the first.
constexpr int kNoBestLevel = 30000;

// Keeps the table's order, which NextPlace and IsUnlocked take as the order of play.
std::vector<std::string> LevelKeys(const OrderedMap<LevelModel>& levels, int lv) {
    std::vector<std::string> keys;
    for (const auto& [key, level] : levels)
        if (level.G003 == lv) keys.push_back(key);
    return keys;
}

// The place in `keys` a category goes on from, by its record; -1 when it has no levels.
int NextPlace(const OrderedMap<LevelModel>& levels, const std::vector<std::string>& keys, int record) {
    if (keys.empty()) return -1;
    // With levels 5, 6 and 7, record 6 gives place 2, and record 7 also gives 2, held at the last
    // level. Record 0 matches none and falls through to place 0.
    for (size_t i = 0; i < keys.size(); ++i)
        if (levels.Find(keys[i])->ID == record) return static_cast<int>(std::min(i + 1, keys.size() - 1));
    return 0;
}

}  // namespace

void G3MapData::Awake() { m_instance = this; }

void G3MapData::OnDestroy() {
    // A newer instance may have taken the reference already; only the current holder clears it.
    if (m_instance.get() == this) m_instance = nullptr;
}

void G3MapData::Start() {
    // Comes before LoadScore so that the cached records are read after this write.
    GM::GetInstance().SaveG003ScoreRecord(FIRST_CATEGORY, 0);
    LoadConfig();
    LoadScore();
}

void G3MapData::LoadConfig() {
    mConfig = &Configs::_G3CateroryModel;
    m_config_G00301 = &Configs::TG00301;
}

void G3MapData::LoadScore() {
    m_lv_score.clear();
    GM& gm = GM::GetInstance();
    m_topCheckPoint = gm.GetScoreRecord(G3BoardGenerator::GAME_ID);
    if (m_topCheckPoint == 0) m_topCheckPoint = kNoBestLevel;
    // Cached under the table key but looked up by Score as the decimal id, so the two must be the
    // same text.
    for (const auto& [key, category] : *mConfig) m_lv_score[key] = gm.GetG003ScoreRecord(category.ID);
}

int G3MapData::Score(int lv) const {
    auto it = m_lv_score.find(std::to_string(lv));
    // A category missing from the cache counts as locked.
    return it == m_lv_score.end() ? LOCKED : it->second;
}

std::vector<std::string> G3MapData::GetcheckPointByLv(int lv) const { return LevelKeys(*m_config_G00301, lv); }

bool G3MapData::StartNewGame(const std::string& idx) {
    const LevelModel* level = m_config_G00301->Find(idx);
    if (!level || !IsUnlocked(level->ID)) {
        engine::Debug::LogError("game 3 level " + idx + " cannot be started from the menu: missing or locked");
        return false;
    }
    GlobalEventHandle::EmitClickPageButtonHandle("Game03", level->ID);
    return true;
}

int G3MapData::GetCheckPointCount(int lv) const {
    // 0 asks for the levels of all categories together.
    if (lv == 0) return static_cast<int>(m_config_G00301->size());
    return static_cast<int>(GetcheckPointByLv(lv).size());
}

int G3MapData::GetLvCount() const { return static_cast<int>(mConfig->size()); }

int G3MapData::GetLvBoxHeight() const { return LV_CELL_HEIGHT * GetLvCount(); }

int G3MapData::GetGameBoxHeightEx(int lv) const {
    const int rows = GetCheckPointCount(lv) / CHECK_POINT_ROW + (GetCheckPointCount(0) % CHECK_POINT_ROW != 0 ? 2 : 1);
    return rows * CHECK_POINT_CELL_HEIGHT;
}

std::string G3MapData::NextLevelKey(int lv) const {
    const std::vector<std::string> keys = GetcheckPointByLv(lv);
    // A locked category also yields its first level, because -1 matches no level; callers must
    // check the lock themselves.
    const int place = NextPlace(*m_config_G00301, keys, Score(lv));
    return place < 0 ? "" : keys[place];
}

int G3MapData::FurthestUnlocked() const {
    int furthest = FIRST_CATEGORY;
    // Runs on past locked categories, so a later unlocked one wins even after a gap.
    for (const auto& [key, category] : *mConfig)
        if (Score(category.ID) != LOCKED) furthest = category.ID;
    return furthest;
}

bool G3MapData::IsUnlocked(int levelId) {
    // Uses the global tables instead of members, so it works with no menu instance alive.
    const LevelModel* level = Configs::TG00301.Find(std::to_string(levelId));
    if (!level) return false;
    int record = GM::GetInstance().GetG003ScoreRecord(level->G003);
    // The menu unlocks the first category when it starts; a new player may play it before that.
    if (record == LOCKED && level->G003 == FIRST_CATEGORY) record = 0;
    if (record == LOCKED) return false;
    const std::vector<std::string> keys = LevelKeys(Configs::TG00301, level->G003);
    // The search always succeeds, since the level was found under this key and belongs to this
    // category.
    const int place = static_cast<int>(std::find(keys.begin(), keys.end(), std::to_string(levelId)) - keys.begin());
    // Won levels stay playable: with levels 5, 6 and 7 and record 5, places 0 and 1 pass and level
    // 7 is refused.
    return place <= NextPlace(Configs::TG00301, keys, record);
}
