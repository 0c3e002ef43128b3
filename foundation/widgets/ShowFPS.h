// A debug label with the measured frame rate.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

// Carries the frame count and start time of the current interval, plus the last computed rate,
// which Fps() returns unchanged between intervals.
class ShowFPS : public engine::Component {
public:
    COMPONENT_TYPE(ShowFPS)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    float Fps() const { return f_Fps; }

    // In seconds; a longer interval gives a steadier but slower figure.
    float f_UpdateInterval = 0.5f;

private:
    engine::Ref<engine::Text> label_;
    float f_LastInterval = 0;
    int i_Frames = 0;
    float f_Fps = 0;
};
