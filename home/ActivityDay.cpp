/*
 * Draws one sign-in day from a state and a gem count pushed in by its page; it reads no sign-in
 * record itself and only remembers the last state shown.
 */
#include "home/ActivityDay.h"

#include "engine/data/fields.h"

REGISTER_COMPONENT(ActivityDay);

void ActivityDay::Bind(engine::Fields& f) {
    f.Field("m_txt_awards", m_txt_awards);
    f.Field("m_claimed", m_claimed);
    f.Field("m_claimable", m_claimable);
    f.Field("m_img_bg", m_img_bg);
    f.Field("m_color_upcoming", m_color_upcoming);
    f.Field("m_color_claimable", m_color_claimable);
    f.Field("m_color_claimed", m_color_claimed);
}

// Parts are checked one by one, so a template without one still shows the rest; Upcoming hides
// both the check mark and the glow.
void ActivityDay::Show(State state, int gems) {
    m_state = state;
    if (m_txt_awards) m_txt_awards->text = "+" + std::to_string(gems);
    if (m_claimed) m_claimed->SetActive(state == State::Claimed);
    if (m_claimable) m_claimable->SetActive(state == State::Claimable);
    if (m_img_bg)
        m_img_bg->color = state == State::Claimable ? m_color_claimable
                          : state == State::Claimed ? m_color_claimed
                                                    : m_color_upcoming;
}
