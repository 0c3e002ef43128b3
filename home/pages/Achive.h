// The achievement page: one row per achievement chain, rising into place each time it is shown.
#pragma once

#include <vector>

#include "home/pages/AchiveItem.h"
#include "home/pages/HomePage.h"
#include "home/pages/RowEntrance.h"

class Achive : public HomePage {
public:
    COMPONENT_TYPE(Achive)
    void Bind(engine::Fields& f) override;
    void OnEnable() override;

    void EntranceAni();

    std::vector<engine::Ref<AchiveItem>> m_items;

private:
    RowEntrance entrance_;
};
