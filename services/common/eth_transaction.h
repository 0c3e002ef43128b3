// Ethereum's legacy transactions signed for one chain (EIP-155), as a wallet hands them to a node:
// the RLP list [nonce, gasPrice, gas, to, value, data, v, r, s], where v = chainId * 2 + 35 + the
// signature's recovery id and the signature covers [nonce, gasPrice, gas, to, value, data, chainId,
// 0, 0]. Quantities are unsigned 256-bit numbers; RPC texts write them as "0x" hex ("0x13880").
//
//   std::string raw = SignTransaction(key, {.nonce = 0, .gas = 80000, .to = contract, .data = call, .chainId = 80001});
//   std::optional<SignedTransaction> tx = ParseSignedTransaction(raw, error);   // tx->sender, tx->hash
#pragma once

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/common/ethereum.h"

namespace services::eth {

using Uint256 = boost::multiprecision::cpp_int;  // kept within [0, 2^256) by everything here

// 2^256 - 1.
const Uint256& MaxUint256();

struct Transaction {
    Uint256 nonce = 0;
    Uint256 gasPrice = 0;
    Uint256 gas = 0;
    std::string to;    // "0x" + 40 hex digits
    Uint256 value = 0;
    std::string data;  // the call data's bytes
    uint64_t chainId = 0;
};

struct SignedTransaction {
    Transaction transaction;
    std::string sender;  // the address recovered from the signature, lower case
    std::string hash;    // "0x" + 64 hex digits: Keccak-256 of the raw transaction
};

// "0x" + hex of the raw signed transaction. Throws std::invalid_argument for a transaction that
// cannot be signed (a `to` that is not an address, a quantity out of range, a chain id of 0).
std::string SignTransaction(const Bytes32& privateKey, const Transaction& transaction);
// nullopt with `error` set for anything but a well-formed EIP-155 transaction whose signature recovers.
std::optional<SignedTransaction> ParseSignedTransaction(std::string_view rawHex, std::string& error);

// "0x" hex quantities: digits after "0x", no sign, at most 2^256 - 1 ("0x0" is 0).
std::optional<Uint256> ParseQuantity(std::string_view text);
std::string ToQuantity(const Uint256& value);

}  // namespace services::eth
