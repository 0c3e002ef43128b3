// One row of the achievement page: the current tier of one achievement chain, its progress and the
// claim of its reward.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "foundation/language/LanguageComponent.h"

class AchiveItem : public engine::Component {
public:
    COMPONENT_TYPE(AchiveItem)
    void Bind(engine::Fields& f) override;
    void OnEnable() override;

    void BindDataToUI();
    void OnClickButton();

    int type = 0;
    engine::Ref<engine::Image> img_progress;
    engine::Ref<LanguageComponent> txt_title;
    engine::Ref<LanguageComponent> txt_desc;
    engine::Ref<engine::Text> txt_src;
    engine::Ref<engine::Text> txt_awards;
    engine::Ref<engine::Image> btn_get;
    engine::Ref<LanguageComponent> m_btn_txt;
    engine::Ref<engine::Image> img_icon;
    std::vector<std::string> sprites;
    std::vector<engine::Color> m_btnColors;
    std::vector<engine::Color> m_btnColors2;

private:
    void ShowIcon(int tierID);
};
