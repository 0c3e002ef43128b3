#include "arena3d/common/Web3User.h"

namespace Web3MultiplayerRPG {

std::optional<MoralisUser> CurrentWeb3User() {
    AppManager* manager = engine::FindObjectOfType<AppManager>(true);
    return manager ? manager->CurrentUser() : std::nullopt;
}

}  // namespace Web3MultiplayerRPG
