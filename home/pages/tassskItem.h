// One row of the daily task page: a task's progress and its claim, which pays after an interstitial.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "foundation/language/LanguageComponent.h"

class tassskItem : public engine::Component {
public:
    COMPONENT_TYPE(tassskItem)
    void Bind(engine::Fields& f) override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void BindDataToUI();
    void OnClickButton();
    // The task bus: redraws when `id` is this row's task.
    void DoRefresh(int id);

    int id = 0;  // 0: a row without a task
    engine::Ref<engine::Image> img_pregress;
    engine::Ref<LanguageComponent> txt_desc;
    engine::Ref<engine::Image> button;
    engine::Ref<LanguageComponent> btn_txt;
    engine::Ref<engine::Text> txt_progress;
    engine::Ref<engine::Text> txt_awards;
    std::vector<engine::Color> m_colors;
    std::vector<engine::Color> m_colors2;

private:
    bool subscribed_ = false;
};
