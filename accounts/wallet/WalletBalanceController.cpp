/*
 * Fills two labels through two chained requests: the current user gives the address, and the
 * address gives the balance. Both requests share one failure handler that only logs, so a failed
 * step leaves the labels it had not reached as they were.
 */
#include "accounts/wallet/WalletBalanceController.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/text/format.h"
#include "services/backend/wallet_level.h"
#include "services/common/ethereum.h"
#include "services/web3/client.h"

REGISTER_COMPONENT(WalletBalanceController);
REGISTER_METHOD(WalletBalanceController, PopulateBalanceValues);

void WalletBalanceController::Bind(engine::Fields& f) {
    f.Field("addressText", addressText);
    f.Field("balanceText", balanceText);
    f.Field("ChainId", ChainId);
}

void WalletBalanceController::PopulateBalanceValues() {
    std::shared_ptr<web3::Client> client = web3::Client::Current();
    if (!client) return engine::Debug::Log("WalletBalanceController: no Web3 service");
    auto fail = [](const web3::Error& e) { engine::Debug::Log("WalletBalanceController: " + e.Report()); };
    client->CurrentUser(
        this,
        [this, client, fail](const std::optional<web3::User>& user) {
            // No signed-in user is a normal answer, not an error: the balance reads a plain 0
            // without a unit, and the address label is left alone.
            if (!user) {
                if (balanceText) balanceText->text = "0";
                return;
            }
            std::optional<std::string> address = web3::EthAddressOf(*user);
            if (!address) return engine::Debug::Log("WalletBalanceController: the user has no wallet address");
            if (addressText) addressText->text = *address;
            // The label shows the address as the user record spells it; only the query uses the
            // lowercase form.
            client->GetNativeBalance(
                services::eth::Lower(*address), ChainId, this,
                [this](const std::string& balance) {
                    double value = web3::NumberOr0(balance);
                    if (balanceText) balanceText->text = engine::Format("{0:0.##} ETH", value / backend::kTokenUnit);
                },
                fail);
        },
        fail);
}
