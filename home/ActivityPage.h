// The home page "activity": the seven days of the sign-in record with each day's gems. The day that
// can be claimed opens the sign-in reward dialog, whose button claims it; the page redraws whenever
// it is shown and after a claim. Its return button and the back key go back to "main".
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "home/ActivityDay.h"

class ActivityPage : public engine::Component {
public:
    COMPONENT_TYPE(ActivityPage)
    void Bind(engine::Fields& f) override;
    void OnEnable() override;
    void Update() override;

    void Refresh();
    void OnClickDay(int day);
    void OnClickReturn();

    // How day `day` (1 to 7) stands in the sign-in record.
    static ActivityDay::State DayState(int day);

    // Day 1 first.
    std::vector<engine::Ref<ActivityDay>> m_days;
};
