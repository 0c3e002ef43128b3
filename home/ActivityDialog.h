// The sign-in reward dialog ("Prefabs/activityAwards"): a day of the seven-day sign-in record and
// its gems. Its button claims the day: the day is marked claimed and its gems paid, once.
#pragma once

#include <functional>

#include "engine/data/registry.h"
#include "home/RewardDialog.h"

class ActivityDialog : public RewardDialog {
public:
    COMPONENT_TYPE(ActivityDialog)
    // Shows the day's reward from the sign-in table; a day without a record shows nothing.
    void Load(int day);
    void OnClickButton();

    int Day() const { return m_day; }
    // Runs after a claim paid.
    std::function<void()> OnClaimHandle;

private:
    // Pays the day's gems when it is still claimable; true when it paid.
    bool Claim();
    int m_day = 0;
};
