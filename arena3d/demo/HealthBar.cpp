/*
 * SetMaxHealth sets the range and fills the bar; SetHealth then passes the value to whichever of
 * the slider, fill and world bar are bound. One fullness figure drives both length and colour.
 */
#include "arena3d/demo/HealthBar.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"

REGISTER_COMPONENT(HealthBar);

void HealthBar::Bind(engine::Fields& f) {
    f.Field("slider", slider);
    f.Field("gradient", gradient);
    f.Field("fill", fill);
    f.Field("worldBar", worldBar);
}

void HealthBar::SetMaxHealth(int health) {
    max_ = static_cast<float>(health);
    if (slider) slider->SetMaxValue(max_);
    SetHealth(health);
}

void HealthBar::SetHealth(int health) {
    value_ = static_cast<float>(std::max(health, 0));
    // The slider needs its value before normalizedValue() is called, as that reads the fullness
    // back from it.
    if (slider) slider->SetValue(value_);
    engine::Color colour = Evaluate(normalizedValue());
    if (fill) fill->color = colour;
    if (worldBar) {
        worldBar->value = normalizedValue();
        worldBar->fillColor = colour;
    }
}

float HealthBar::normalizedValue() const {
    if (slider) return slider->normalizedValue();
    return max_ > 0 ? std::clamp(value_ / max_, 0.f, 1.f) : 0.f;
}

engine::Color HealthBar::Evaluate(float t) const {
    if (gradient.empty()) return engine::Color::white();
    if (gradient.size() == 1) return gradient.front();
    float place = std::clamp(t, 0.f, 1.f) * static_cast<float>(gradient.size() - 1);
    // With three colours, t = 0.75 gives place 1.5: i = 1, u = 0.5, halfway from second to third.
    // At t = 1 the cap keeps i + 1 inside the list.
    size_t i = std::min(static_cast<size_t>(place), gradient.size() - 2);
    float u = place - static_cast<float>(i);
    const engine::Color &a = gradient[i], &b = gradient[i + 1];
    return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}
