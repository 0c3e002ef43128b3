/*
 * Fills in a reward dialog's amount and day caption and turns its circle, for derived dialogs that
 * supply the values.
 */
#include "home/RewardDialog.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"

void RewardDialog::Bind(engine::Fields& f) {
    f.Field("m_txt_awards", m_txt_awards);
    f.Field("m_txt_day", m_txt_day);
    f.Field("m_button", m_button);
    f.Field("m_img_circle", m_img_circle);
    f.Field("m_languages", m_languages);
}

void RewardDialog::PlayAni() {
    if (!m_img_circle) return;
    engine::Tweens::RotateBy(m_img_circle.get(), 180, 2).SetEase(engine::Ease::Linear).SetLoops(-1).Play();
}

void RewardDialog::ShowReward(int day, int amount) {
    if (m_txt_awards) m_txt_awards->text = "+" + std::to_string(amount);
    // Days count from 1 and the list from 0: with 7 captions, day 7 reads entry 6, while 0 or 8
    // only logs a warning, after the amount is already set.
    if (day < 1 || day > static_cast<int>(m_languages.size())) {
        engine::Debug::LogWarning("reward dialog: no caption for day " + std::to_string(day));
        return;
    }
    if (m_txt_day) m_txt_day->SetText(m_languages[day - 1]);
}
