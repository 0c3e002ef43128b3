// The daily task page: one row per daily task, rising into place each time it is shown, and redrawn
// when the day changes.
#pragma once

#include <vector>

#include "home/pages/HomePage.h"
#include "home/pages/RowEntrance.h"
#include "home/pages/tassskItem.h"

class tasskk : public HomePage {
public:
    COMPONENT_TYPE(tasskk)
    void Bind(engine::Fields& f) override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void EntranceAni();
    // Redraws every row (the day clock's refresh, after the daily tasks were reset).
    void Refresh();

    std::vector<engine::Ref<tassskItem>> items;

private:
    RowEntrance entrance_;
    bool subscribed_ = false;
};
