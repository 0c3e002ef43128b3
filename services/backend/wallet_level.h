// The VIP level a linked wallet earns from its balance of the app's token, and the backend's check of
// that balance with the Web3 backend, server to server, for the player's Web3 session.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/web3/protocol.h"

namespace backend {

// 10^18 rounded to single precision and widened: whole tokens are counted with this divisor.
inline constexpr double kTokenUnit = 999999984306749440.0;

// 1 up to 20,000,000 whole tokens (0 and a balance that is no number included), 2 up to 100,000,000,
// 3 up to 500,000,000, 4 up to 1,000,000,000, 5 above.
int LevelOfWholeTokens(double tokens);
// The balance (smallest units) of the app's token among `tokens`: the entries whose address is
// `contractId` (either case) with 18 decimals; the last such entry decides, and a token that only
// carries the name counts for nothing. 0 without one, or when its text is no number.
double AppTokenBalance(const std::vector<web3::TokenBalance>& tokens, const std::string& contractId);

struct Web3Check {
    std::string url;    // the Web3 backend; empty: no wallet can be checked
    std::string appId;
    int chainId = 56;
    int timeoutSeconds = 5;
};

// The level of the session's wallet; nullopt (with the reason, free of the token) when the session
// is unknown or the Web3 backend cannot be asked.
std::optional<int> CheckWalletLevel(const Web3Check& check, const std::string& sessionToken, const std::string& contractId,
                                    std::string& why);

}  // namespace backend
