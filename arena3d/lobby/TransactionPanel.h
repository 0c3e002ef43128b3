// The panel that shows the clicked player: their network nickname and the wallet address their
// avatar holds on this device.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

namespace Web3MultiplayerRPG {

class TransactionPanel : public engine::Component {
public:
    COMPONENT_TYPE(TransactionPanel)
    void Bind(engine::Fields& f) override;

    engine::Ref<engine::Text> toUsername;
    engine::Ref<engine::Text> toAddress;

    void SetInformation(const std::string& clickedUsername, const std::string& clickedWalletAddress);
};

}  // namespace Web3MultiplayerRPG
