/*
 * Finds the wallet behind a Web3 session and grades its token balance from 1 to 5.
 * CheckWalletLevel makes two requests in a fixed order, because the balance query needs the
 * address that the user query returns. The token list then passes through AppTokenBalance, which
 * picks the balance in smallest units, and LevelOfWholeTokens, which grades it. A failed step
 * gives nullopt and a reason, which callers must keep apart from level 1, the real answer for an
 * empty wallet.
 */
#include "services/backend/wallet_level.h"

#include <httplib.h>
#include <nlohmann/json.hpp>


#include "services/common/ethereum.h"

namespace backend {

namespace {

using nlohmann::json;

}  // namespace

// Tests from the top down with strict comparisons, so a limit itself belongs to the lower level:
// 100000000.0 gives 2 and 150000000.0 gives 3. NaN fails each test and ends at 1.
int LevelOfWholeTokens(double tokens) {
    if (tokens > 1000000000.0) return 5;
    if (tokens > 500000000.0) return 4;
    if (tokens > 100000000.0) return 3;
    if (tokens > 20000000.0) return 2;
    return 1;
}

double AppTokenBalance(const std::vector<web3::TokenBalance>& tokens, const std::string& contractId) {
    double balance = 0;
    // An empty contract id must match nothing; without the check in the loop it would equal
    // entries whose address is missing and was read as empty text.
    std::string contract = services::eth::Lower(contractId);
    for (const web3::TokenBalance& t : tokens)
        if (!contract.empty() && services::eth::Lower(t.token_address) == contract && t.decimals == "18")
            balance = web3::NumberOr0(t.balance);
    return balance;
}

std::optional<int> CheckWalletLevel(const Web3Check& check, const std::string& sessionToken, const std::string& contractId,
                                    std::string& why) {
    if (check.url.empty()) {
        why = "no Web3 backend to check the wallet with";
        return std::nullopt;
    }
    if (sessionToken.empty()) {
        why = "no Web3 session";
        return std::nullopt;
    }
    httplib::Client web3(check.url);
    web3.set_connection_timeout(check.timeoutSeconds);
    web3.set_read_timeout(check.timeoutSeconds);
    httplib::Headers headers = {{web3::kAppIdHeader, check.appId}, {web3::kSessionHeader, sessionToken}};
    auto me = web3.Get("/users/me", headers);
    // A null result means that no response came at all, while another status means the session was
    // turned down; the reason keeps the two apart.
    if (!me || me->status != 200) {
        why = me ? "the Web3 session is not valid" : "the Web3 backend did not answer";
        return std::nullopt;
    }
    // Parsing without exceptions yields a discarded value for bad JSON, which is_object rejects.
    // `id` points into `user`, so `user` has to outlive it.
    json user = json::parse(me->body, nullptr, false);
    const json* id = nullptr;
    if (user.is_object() && user.contains("authData") && user["authData"].is_object() &&
        user["authData"].contains("moralisEth") && user["authData"]["moralisEth"].is_object())
        if (auto it = user["authData"]["moralisEth"].find("id"); it != user["authData"]["moralisEth"].end() && it->is_string())
            id = &*it;
    if (!id || !services::eth::IsAddress(id->get<std::string>())) {
        why = "the Web3 user has no wallet address";
        return std::nullopt;
    }
    json query = {{"address", services::eth::Lower(id->get<std::string>())}, {"chain", web3::ChainHex(check.chainId)}};
    auto answer = web3.Post(std::string("/functions/") + web3::fn::GetTokenBalances, headers, query.dump(), "application/json");
    json body = answer && answer->status == 200 ? json::parse(answer->body, nullptr, false) : json();
    if (!body.is_object() || !body.contains("result") || !body["result"].is_array()) {
        why = "the Web3 backend did not give the wallet's balances";
        return std::nullopt;
    }
    std::vector<web3::TokenBalance> tokens;
    // A field that is missing or not a string becomes empty text, so decimals sent as the number
    // 18 do not pass the "18" comparison in AppTokenBalance.
    auto text = [](const json& t, const char* name) {
        auto it = t.find(name);
        return it != t.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    for (const json& t : body["result"])
        if (t.is_object()) tokens.push_back({text(t, "token_address"), text(t, "name"), text(t, "symbol"), "", "", text(t, "decimals"), text(t, "balance")});
    return LevelOfWholeTokens(AppTokenBalance(tokens, contractId) / kTokenUnit);
}

}  // namespace backend
