#include "accounts/TokenMoments.h"

#include <stdexcept>

#include "accounts/VIP.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "games/number_merge/game2/G2BoardGenerator.h"

namespace accounts {

namespace {
void CreditThroughWallet() {
    VIP* wallet = engine::FindObjectOfType<VIP>();
    if (!wallet) throw std::runtime_error("no token wallet");
    wallet->SetTokenDef();
}
}  // namespace

void ConnectTokenMoments() {
    Game1DataLoader::SetTokenDefHook = &CreditThroughWallet;
    G2BoardGenerator::SetTokenDefHook = &CreditThroughWallet;
}

}  // namespace accounts
