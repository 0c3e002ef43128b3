/*
 * Points the static hooks of three games at one function that looks the wallet up at each call, so
 * no wallet pointer is kept between scenes.
 */
#include "accounts/TokenMoments.h"

#include <stdexcept>

#include "accounts/VIP.h"
#include "games/line_connect/menu/G3WinDialog.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "games/number_merge/game2/G2BoardGenerator.h"

namespace accounts {

namespace {
void CreditThroughWallet() {
    VIP* wallet = engine::FindObjectOfType<VIP>();
    // A missing wallet is reported by an exception, which the calling game has to catch.
    if (!wallet) throw std::runtime_error("no token wallet");
    wallet->SetTokenDef();
}
}  // namespace

void ConnectTokenMoments() {
    Game1DataLoader::SetTokenDefHook = &CreditThroughWallet;
    G2BoardGenerator::SetTokenDefHook = &CreditThroughWallet;
    G3WinDialog::SetTokenDefHook = &CreditThroughWallet;
}

}  // namespace accounts
