// The signed-in Web3 user as the 3D scenes see it: the one the wallet manager (AppManager) holds when
// one is loaded with a user, else the user of the Web3 client's session (the wallet sign-in of the
// main scene or of the demo's menu leaves it there).
//
//   AskForWeb3User(this, [this](const std::optional<MoralisUser>& user) {...});
//
// `done` gets none while nobody is signed in, and a user with an empty address when its auth data
// holds none. A failed ask logs a fixed line (never the session) and ends with `failed`, if given.
// Either may run at once or on a later frame; neither runs once `owner` is gone.
#pragma once

#include <functional>
#include <optional>

#include "accounts/AppManager.h"
#include "engine/net/http_client.h"

namespace Web3MultiplayerRPG {

void AskForWeb3User(engine::net::CallOwner owner, std::function<void(const std::optional<MoralisUser>&)> done,
                    std::function<void()> failed = {});

}  // namespace Web3MultiplayerRPG
