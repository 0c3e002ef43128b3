// The encrypted payload of a WalletConnect (version 1) message: AES-256-CBC with PKCS#7 padding under
// the session's 32-byte key and a random 16-byte IV, authenticated by HMAC-SHA256(key, ciphertext || iv).
// On the wire: {"data": hex(ciphertext), "hmac": hex(tag), "iv": hex(iv)}, lower-case hex.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace walletconnect {

using SessionKey = std::array<uint8_t, 32>;
using Iv = std::array<uint8_t, 16>;

struct EncryptedPayload {
    std::string data;  // hex
    std::string hmac;  // hex
    std::string iv;    // hex
    nlohmann::json ToJson() const { return {{"data", data}, {"hmac", hmac}, {"iv", iv}}; }
    // nullopt unless all three are texts.
    static std::optional<EncryptedPayload> FromJson(const nlohmann::json& j);
};

SessionKey NewSessionKey();
// With a fresh random IV; `iv` is for tests that pin a vector.
EncryptedPayload Encrypt(const SessionKey& key, std::string_view plaintext);
EncryptedPayload Encrypt(const SessionKey& key, std::string_view plaintext, const Iv& iv);
// The plaintext, or nullopt when the tag does not verify (checked before anything is decrypted),
// the hex is malformed or the padding is wrong.
std::optional<std::string> Decrypt(const SessionKey& key, const EncryptedPayload& payload);

}  // namespace walletconnect
