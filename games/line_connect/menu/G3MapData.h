// The level menu's data: the category and level tables and the progress records the board writes
// (per category: -1 locked, 0 unlocked with no level won, else the highest level id won in it).
// It unlocks the first category when the menu starts, and starts a level by raising the page event
// "Game03" with the level's id, which the home screen turns into game 3 at that level.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/registry.h"
#include "foundation/config/Configs.h"

class G3Category;
class G3LevelItem;

class G3MapData : public engine::Component {
public:
    COMPONENT_TYPE(G3MapData)
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static constexpr int CHECK_POINT_ROW = 4;
    static constexpr int CHECK_POINT_CELL_HEIGHT = 150;
    static constexpr int CHECK_POINT_CELL_WIDTH = 150;
    static constexpr int LV_CELL_HEIGHT = 150;
    static constexpr int FIRST_CATEGORY = 301;
    static constexpr int LOCKED = -1;

    static G3MapData* GetInstance() { return m_instance.get(); }

    void LoadConfig();
    void LoadScore();
    std::vector<std::string> GetcheckPointByLv(int lv) const;
    // Raises "Game03" with the level's id; false (logged) for a level that is missing or locked.
    bool StartNewGame(const std::string& idx);
    int GetCheckPointCount(int lv) const;
    int GetLvCount() const;
    int GetLvBoxHeight() const;
    int GetGameBoxHeightEx(int lv) const;

    // The level a player goes on with in a category: the one after its best won level, its first
    // when none is won, its last when all are; "" when it has no levels.
    std::string NextLevelKey(int lv) const;
    // The last category in table order that is unlocked (the first one when none is).
    int FurthestUnlocked() const;
    // A level exists and can be played: its category is unlocked (the first one always is) and it
    // is not beyond the level that category goes on with. Reads the stored records, so it serves
    // whoever receives "Game03".
    static bool IsUnlocked(int levelId);

    std::function<void(G3LevelItem*)> DoClickCheckPointHandler;
    std::function<void(G3Category*)> DoClickLvHandler;

    const OrderedMap<G3CateroryModel>& modelConfig() const { return *mConfig; }
    const OrderedMap<LevelModel>& levelConfig() const { return *m_config_G00301; }
    const std::map<std::string, int>& Lv_score() const { return m_lv_score; }
    int Lv() const { return m_lv; }
    int Gamebox_height() const { return m_gamebox_height; }
    int CheckPoint() const { return m_checkPoint; }
    int TopCheckPoint() const { return m_topCheckPoint; }
    int Score(int lv) const;

private:
    static inline engine::Ref<G3MapData> m_instance;

    std::map<std::string, int> m_lv_score;
    int m_lv = 0;
    int m_checkPoint = 0;
    int m_topCheckPoint = 0;
    const OrderedMap<G3CateroryModel>* mConfig = &Configs::_G3CateroryModel;
    const OrderedMap<LevelModel>* m_config_G00301 = &Configs::TG00301;
    int m_gamebox_height = 113;
};
