// The level entry of the game-3 menu: the level a category goes on with. It acts by being shown:
// before its first frame, and in the first frame after every later time it is shown, an active
// entry numbered 1 starts its level.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class G3LevelItem : public engine::Component {
public:
    COMPONENT_TYPE(G3LevelItem)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

    void Init(int num, int idx, const std::string& key);
    void SetNumber(int num);
    void SetCheckpointStatus(bool activity);
    void UpdateUI();
    void GoLevel(int level);

    int Number() const { return number; }
    int Index() const { return index; }
    const std::string& Key() const { return key; }
    bool Activity() const { return activity; }

    engine::Ref<engine::Text> m_text;
    engine::Ref<engine::Image> m_image;
    // [0] active, [1] inactive.
    std::vector<engine::Color> m_colors;

private:
    int number = 0;
    int index = 0;
    std::string key;
    bool activity = false;
    bool onetime = true;
    bool m_shownAgain = false;
};
