// What the two reward dialogs share: the "+N" amount, the day caption, the turning circle behind the
// reward and their button.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "foundation/language/LanguageComponent.h"

class RewardDialog : public engine::Component {
public:
    void Bind(engine::Fields& f) override;
    // The circle turns half a turn every 2 s without end.
    void PlayAni();

    engine::Ref<engine::Text> m_txt_awards;
    engine::Ref<LanguageComponent> m_txt_day;
    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::GameObject> m_img_circle;
    // One caption key per day, day 1 first.
    std::vector<std::string> m_languages;

protected:
    // "+amount" and the caption of `day`; a day without a caption keeps the template's.
    void ShowReward(int day, int amount);
};
