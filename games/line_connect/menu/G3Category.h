// A category card of the game-3 level menu: its name, difficulty stars, progress bar and count,
// and its lock state, shown by the card's colour. Pressing an unlocked card goes on with that
// category; a locked one only says how to unlock it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class G3Category : public engine::Component {
public:
    COMPONENT_TYPE(G3Category)
    void Bind(engine::Fields& f) override;

    static constexpr int STAR_WIDTH = 35;
    static constexpr int MAX_STARS = 5;

    void Init(int id, int lv, int num, int maxnum, const std::string& desc);
    void OnClick();
    void SetIsUnLock(bool isUnlock);
    void SetMaxNum(int max) { m_fullNum = max; }
    void SetImgStar(int star);
    void SetProgress(float perc);
    void SetDesc(const std::string& lang);
    void SetLabel(int num);

    int Id() const { return m_id; }
    int FullNum() const { return m_fullNum; }
    bool IsActivity() const { return m_isActivity; }

    engine::Ref<engine::GameObject> Img_Star;
    engine::Ref<engine::Image> Img_bg;
    engine::Ref<engine::Image> Progress;
    engine::Ref<engine::Text> Desc;
    engine::Ref<engine::Text> Label;
    // [0] unlocked, [1] locked.
    std::vector<engine::Color> colors;

private:
    int m_id = 0;
    int m_fullNum = 0;
    bool m_isActivity = true;
};
