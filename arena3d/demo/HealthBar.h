// A health slider whose fill takes its colour from a gradient at the bar's fullness (first colour
// empty, last full, evenly spaced). On a canvas it drives a Slider and its fill Image; over a
// target in the world it drives a WorldBar the same way.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/world/world_overlay.h"

class HealthBar : public engine::Component {
public:
    COMPONENT_TYPE(HealthBar)
    void Bind(engine::Fields& f) override;

    engine::Ref<engine::Slider> slider;
    std::vector<engine::Color> gradient{engine::Color::FromBytes(214, 58, 46), engine::Color::FromBytes(236, 196, 64),
                                        engine::Color::FromBytes(76, 186, 84)};
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::world::WorldBar> worldBar;

    void SetMaxHealth(int health);
    void SetHealth(int health);

    float value() const { return value_; }
    float normalizedValue() const;
    engine::Color Evaluate(float t) const;

private:
    float max_ = 1;
    float value_ = 0;
};
