// The signed-in Web3 user as the lobby sees it: the one the wallet manager (AppManager) holds,
// wherever it is loaded; none when there is no wallet manager or nobody is signed in.
#pragma once

#include <optional>

#include "accounts/AppManager.h"

namespace Web3MultiplayerRPG {

std::optional<MoralisUser> CurrentWeb3User();

}  // namespace Web3MultiplayerRPG
