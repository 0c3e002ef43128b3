// A rolling number label: counts from the shown value to a new one over about 30 frames.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class OverlayNumber : public engine::Component {
public:
    COMPONENT_TYPE(OverlayNumber)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void Update() override;

    void setNum(int number);
    void SetStartNumber(int number);
    void Reset();
    int StartNumber() const { return startNumber; }
    int EndNumber() const { return endNumber; }

    static constexpr int MAX_STEP = 30;
    std::string m_formatString = "{0}";

private:
    void Show();
    engine::Ref<engine::Text> label_;
    int endNumber = 0;
    int startNumber = 0;
    int step = 0;
};
