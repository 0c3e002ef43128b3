// The wallet screen's address and native-coin balance of the signed-in Web3 user.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class WalletBalanceController : public engine::Component {
public:
    COMPONENT_TYPE(WalletBalanceController)
    void Bind(engine::Fields& f) override;

    engine::Ref<engine::Text> addressText;
    engine::Ref<engine::Text> balanceText;
    int ChainId = 56;

    void PopulateBalanceValues();
};
