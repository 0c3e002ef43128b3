// Where the app's wallet link finds its bridge, and the key of the test wallet that the embedded
// stand-ins offer: installed by the app (or a test) before the wallet screen starts.
#pragma once

#include <optional>
#include <string>

#include "services/common/ethereum.h"

namespace walletconnect {

struct LinkSettings {
    std::string bridgeUrl;  // "ws://..." of the bridge
    // Set only when the bridge runs embedded: then the wallet panel can open the test wallet.
    std::optional<services::eth::Bytes32> testWalletKey;
    // The node the test wallet sends its signed transactions to (the Web3 stand-in's test chain).
    std::string testWalletChainUrl;

    static const LinkSettings& Current();
    static void SetCurrent(LinkSettings settings);
};

}  // namespace walletconnect
