/*
 * Answers from the wallet manager if it has a user, else asks the Web3 client and converts its
 * user. The first two answers below come before the function returns, so a caller must have its
 * state ready beforehand.
 */
#include "arena3d/common/Web3User.h"

#include "engine/core/log.h"
#include "services/web3/client.h"

namespace Web3MultiplayerRPG {

void AskForWeb3User(engine::net::CallOwner owner, std::function<void(const std::optional<MoralisUser>&)> done,
                    std::function<void()> failed) {
    if (AppManager* manager = engine::FindObjectOfType<AppManager>(true))
        if (manager->CurrentUser()) return done(manager->CurrentUser());
    std::shared_ptr<web3::Client> client = web3::Client::Current();
    // Without a session there is nobody to ask about.
    if (!client || !client->IsLoggedIn()) return done(std::nullopt);
    client->CurrentUser(
        std::move(owner),
        [done](const std::optional<web3::User>& user) {
            // A missing user is an answer, not an error, so it goes to `done`; `failed` is for a
            // request that broke down.
            if (!user) return done(std::nullopt);
            done(MoralisUser{user->username, web3::EthAddressOf(*user).value_or("")});
        },
        [failed](const web3::Error& e) {
            engine::Debug::Log("Reading the Web3 user failed: " + e.Report());
            if (failed) failed();
        });
}

}  // namespace Web3MultiplayerRPG
