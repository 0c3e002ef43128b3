// The game-3 level menu, a home page: the category cards and the entry of the level to go on with.
// Showing the page, or choosing a category, goes on with the furthest (or the chosen) category at
// the level after its best won one; a win or a way home refreshes the entry while the page is hidden.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "games/line_connect/menu/G3Category.h"
#include "games/line_connect/menu/G3LevelItem.h"
#include "games/line_connect/menu/G3MapData.h"

class Game3Manager : public engine::Component {
public:
    COMPONENT_TYPE(Game3Manager)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static constexpr const char* CATEGORY_TEMPLATE = "Prefabs/G00305";
    static constexpr const char* ENTRY_TEMPLATE = "Prefabs/G00300";

    void InitUI();
    void InitLv();
    void UpdateLv();
    void UpdateCheckPoint(int lv);
    void InitEvent();
    void DoClickLv(G3Category* btn);
    void DoClickCheckPoint(G3LevelItem* btn);
    void OnClickReturn();

    G3MapData* Model() const { return m_model.get(); }
    const std::vector<engine::Ref<G3Category>>& Lvs() const { return m_lvs; }
    const std::vector<engine::Ref<G3LevelItem>>& CheckPoints() const { return m_checkPoints; }

    engine::Ref<engine::GameObject> ScrollView;
    engine::Ref<engine::GameObject> ScrollViewLv;
    engine::Ref<engine::GameObject> gamebox;
    engine::Ref<engine::GameObject> gamebox_LV;

private:
    engine::Ref<G3MapData> m_model;
    std::vector<engine::Ref<G3Category>> m_lvs;
    std::vector<engine::Ref<G3LevelItem>> m_checkPoints;
    bool m_subscribed = false;
};
