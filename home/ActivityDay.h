// One day of the sign-in page: its caption, its gems, and whether it is to come, claimable now or
// claimed.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class ActivityDay : public engine::Component {
public:
    COMPONENT_TYPE(ActivityDay)
    void Bind(engine::Fields& f) override;

    enum class State { Upcoming, Claimable, Claimed };
    void Show(State state, int gems);
    State Shown() const { return m_state; }

    engine::Ref<engine::Text> m_txt_awards;
    engine::Ref<engine::GameObject> m_claimed;    // the check mark
    engine::Ref<engine::GameObject> m_claimable;  // the glow behind a day that can be claimed
    engine::Ref<engine::Image> m_img_bg;
    engine::Color m_color_upcoming = engine::Color::white();
    engine::Color m_color_claimable = engine::Color::white();
    engine::Color m_color_claimed = engine::Color::white();

private:
    State m_state = State::Upcoming;
};
