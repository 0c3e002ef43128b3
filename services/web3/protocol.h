// What the Web3 backend's client and its stand-in agree on: headers, cloud functions, the sign-in
// message, chains and the error shape ({"code": n, "error": "text"} with a 4xx status).
#pragma once

#include <string>
#include <string_view>

namespace web3 {

inline constexpr const char* kAppIdHeader = "X-Parse-Application-Id";
inline constexpr const char* kSessionHeader = "X-Parse-Session-Token";
// The application id the app uses unless title data or the settings name another.
inline constexpr const char* kDefaultAppId = "trio-web3";

// Cloud functions, `POST {server}/functions/{name}` → {"result": ...}.
namespace fn {
inline constexpr const char* GetServerTime = "getServerTime";            // {} → {"dateTime": nonce}
inline constexpr const char* GetTokenBalances = "getTokenBalances";      // {address, chain} → [token]
inline constexpr const char* GetNativeBalance = "getNativeBalance";      // {address, chain} → {balance}
inline constexpr const char* GetNFTsForContract = "getNFTsForContract";  // {address, token_address, chain}
}  // namespace fn

// Error codes (Parse's numbering where it has one).
namespace code {
inline constexpr int InvalidJson = 107;
inline constexpr int ObjectNotFound = 101;
inline constexpr int ScriptFailed = 141;
inline constexpr int InvalidSessionToken = 209;
inline constexpr int InvalidAuthData = 252;  // the signature, the message or its nonce does not hold
inline constexpr int Unauthorized = 119;     // wrong application id
}  // namespace code

// One ERC-20 entry of an address, every field a text as the service answers it (balance a decimal
// integer in the token's smallest unit).
struct TokenBalance {
    std::string token_address, name, symbol, logo, thumbnail, decimals, balance;
};

struct NftEntry {
    std::string token_address, token_id, amount;
};

// A balance or decimals text as a number: the whole text must be one, else 0.
double NumberOr0(std::string_view text);

// "Moralis Authentication\n\nId: {appId}:{value}": the text a wallet signs to sign in.
std::string SignInMessage(std::string_view appId, std::string_view value);

// A chain id as the service names it: 56 is "0x38".
std::string ChainHex(int chainId);
// "56", "0x38" or "bsc" as 56, and so on; -1 for a chain this service does not know.
int ParseChain(std::string_view text);

}  // namespace web3
