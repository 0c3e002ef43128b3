// Ethereum's signing primitives, as wallets and the Web3 backend use them: Keccak-256 (the original
// Keccak, not FIPS SHA3-256), addresses of secp256k1 keys, and `personal_sign` (EIP-191) signatures
// with public-key recovery. Keys and signatures are never logged by anything here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace services::eth {

using Bytes32 = std::array<uint8_t, 32>;

Bytes32 Keccak256(std::string_view data);

// Lower-case hex without "0x"; `FromHex` accepts an optional "0x" and either case, nullopt for
// anything else (odd length, other characters).
std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view hex);

// "0x" + 40 lower-case hex digits of the key's address; nullopt for a key that is not a valid
// secp256k1 secret (0, or not below the group order).
std::optional<std::string> AddressOfKey(const Bytes32& privateKey);
// A fresh random key.
Bytes32 NewPrivateKey();
// A 64-hex-digit key (with or without "0x"); nullopt when it is not a valid key.
std::optional<Bytes32> ParsePrivateKey(std::string_view hex);

// A secp256k1 signature of a 32-byte digest with its recovery id (0 or 1).
struct Signature {
    Bytes32 r{}, s{};
    int recovery = 0;
};
Signature SignDigest(const Bytes32& privateKey, const Bytes32& digest);
// The address whose key made `signature` over `digest`; nullopt when it does not recover.
std::optional<std::string> RecoverSigner(const Bytes32& digest, const Signature& signature);

// Keccak-256("\x19Ethereum Signed Message:\n" + decimal byte length + message).
Bytes32 PersonalMessageHash(std::string_view message);
// The 65-byte signature r || s || v (v 27 or 28) as "0x" + 130 hex digits.
std::string PersonalSign(const Bytes32& privateKey, std::string_view message);
// The address that made `signature` over `message`; nullopt for a malformed or unrecoverable one.
std::optional<std::string> RecoverPersonalSigner(std::string_view message, std::string_view signature);

// "0x" followed by exactly 40 hex digits (either case).
bool IsAddress(std::string_view text);
std::string Lower(std::string_view text);

}  // namespace services::eth
