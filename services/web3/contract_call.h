// Calls of a contract function as its JSON interface (ABI) describes them: the call data is the
// first 4 bytes of Keccak-256 of the function's signature text ("claimReward(uint256)") followed by
// each argument as a 32-byte big-endian word. Only static argument types are spoken: uint8..uint256,
// address and bool; a function with any other argument type cannot be called or read.
//
// Arguments travel as texts the way the Web3 backend's SDK writes them: numbers as lower-case hex
// digits without "0x" (TokenIdArgument), addresses as "0x" + 40 hex digits, bools as "true"/"false".
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/eth_transaction.h"
#include "services/web3/client.h"

namespace web3 {

// "name(type,type)" of the interface's function `name`; nullopt when it has none (or several).
std::optional<std::string> FunctionSignature(const nlohmann::json& abi, const std::string& name);

// The call data's bytes; nullopt with `error` set for an unknown function, a wrong argument count,
// an argument type this cannot speak or an argument that is not a value of its type.
std::optional<std::string> EncodeCall(const nlohmann::json& abi, const std::string& function,
                                      const std::vector<std::string>& arguments, std::string& error);

struct DecodedCall {
    std::string function;
    std::vector<services::eth::Uint256> words;  // one per argument, checked against its type
};
// The function and arguments of call data, checked against the interface; nullopt with `error`.
std::optional<DecodedCall> DecodeCall(const nlohmann::json& abi, std::string_view data, std::string& error);

// A token id written in decimal digits (an optional "+" first), within [0, 2^256); nullopt for
// anything else, a negative number included.
std::optional<services::eth::Uint256> ParseTokenId(std::string_view decimal);
// The id as an argument text: lower-case hex without a prefix, with one leading 0 when the first
// digit is 8 to f (so 10 is "0a", 255 is "0ff", 1 is "1").
std::string TokenIdArgument(const services::eth::Uint256& id);

// Sends `function` of the contract registered as `instance` with `inputs` through the client's
// wallet, as {"from", "to": the contract, "gas", "value", "data", "chainId": of `chain`}; `done` gets
// the wallet's answer (the transaction hash). An unknown instance or chain, or inputs that do not
// fit the interface, fail without sending anything.
void ExecuteContractFunction(Client& client, const std::string& instance, const std::string& chain,
                             const std::string& function, const std::string& from, const services::eth::Uint256& gas,
                             const services::eth::Uint256& value, const std::vector<std::string>& inputs,
                             Client::Done<std::string> done, Client::Fail fail);

}  // namespace web3
