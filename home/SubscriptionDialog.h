// The subscription-awards dialog ("Prefabs/subscriptionAwards"): the day and the gems it brings; its
// button sends the gems flying to the counter (the amount was paid by whoever opened it).
#pragma once

#include "engine/data/registry.h"
#include "home/RewardDialog.h"

class SubscriptionDialog : public RewardDialog {
public:
    COMPONENT_TYPE(SubscriptionDialog)
    void Load(int day, int value);
    void OnClickButton();
};
