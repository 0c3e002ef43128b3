/*
 * Encrypts text and authenticates the result, and reverses both under the same key. Encrypt runs
 * the cipher first and then tags the ciphertext and IV; Decrypt recomputes that tag before it lets
 * the cipher touch the data. Bad input to Decrypt gives nullopt, while a failing random source or
 * cipher on the sending side throws.
 */
#include "services/walletconnect/payload.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

#include "services/common/ethereum.h"

namespace walletconnect {

namespace {

using services::eth::FromHex;
using services::eth::ToHex;

std::string_view View(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The order, ciphertext then IV, is part of the wire format, and both sides must use it. Covering
// the IV matters because a changed IV would alter the first decrypted block.
std::string Tag(const SessionKey& key, std::string_view ciphertext, std::string_view iv) {
    std::string signed_(ciphertext);
    signed_.append(iv);
    unsigned char tag[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(signed_.data()),
         signed_.size(), tag, &size);
    return std::string(reinterpret_cast<const char*>(tag), size);
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// AES-256-CBC one way or the other; nullopt when OpenSSL refuses (a bad padding on the way back).
std::optional<std::string> Cbc(bool encrypt, const SessionKey& key, std::string_view iv, std::string_view input) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || !EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(),
                                       reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0))
        return std::nullopt;
    // Padding adds 1 to 16 bytes, so 5 bytes of input become 16 and 16 become 32. One spare block
    // is therefore enough.
    std::string out(input.size() + 16, '\0');
    int written = 0, last = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (!EVP_CipherUpdate(context.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                          static_cast<int>(input.size())) ||
        !EVP_CipherFinal_ex(context.get(), o + written, &last))
        return std::nullopt;
    // Drops the unused room; the final call reports how much it added after the first part.
    out.resize(static_cast<size_t>(written + last));
    return out;
}

}  // namespace

std::optional<EncryptedPayload> EncryptedPayload::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    // Presence is tested before indexing, because operator[] on a const object requires the key to
    // exist.
    for (const char* name : {"data", "hmac", "iv"})
        if (!j.contains(name) || !j[name].is_string()) return std::nullopt;
    return EncryptedPayload{j["data"].get<std::string>(), j["hmac"].get<std::string>(), j["iv"].get<std::string>()};
}

SessionKey NewSessionKey() {
    SessionKey key;
    // Throwing keeps an unfilled array from being used as a key.
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) throw std::runtime_error("no secure random source");
    return key;
}

EncryptedPayload Encrypt(const SessionKey& key, std::string_view plaintext) {
    Iv iv;
    if (RAND_bytes(iv.data(), static_cast<int>(iv.size())) != 1) throw std::runtime_error("no secure random source");
    return Encrypt(key, plaintext, iv);
}

EncryptedPayload Encrypt(const SessionKey& key, std::string_view plaintext, const Iv& iv) {
    std::optional<std::string> ciphertext = Cbc(true, key, View(iv.data(), iv.size()), plaintext);
    if (!ciphertext) throw std::runtime_error("AES-256-CBC is not available");
    std::string tag = Tag(key, *ciphertext, View(iv.data(), iv.size()));
    return {ToHex(*ciphertext), ToHex(tag), ToHex(View(iv.data(), iv.size()))};
}

std::optional<std::string> Decrypt(const SessionKey& key, const EncryptedPayload& payload) {
    std::optional<std::string> ciphertext = FromHex(payload.data), tag = FromHex(payload.hmac), iv = FromHex(payload.iv);
    // OpenSSL reads 16 IV bytes from a bare pointer, so the length must be checked here. Padded
    // ciphertext is never empty and is a whole number of blocks: 32 bytes pass, 33 do not.
    if (!ciphertext || !tag || !iv || iv->size() != 16 || ciphertext->empty() || ciphertext->size() % 16) return std::nullopt;
    std::string expected = Tag(key, *ciphertext, *iv);
    // The sizes must match first, as the comparison reads expected.size() bytes from both.
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    if (tag->size() != expected.size() || CRYPTO_memcmp(tag->data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    return Cbc(false, key, *iv, *ciphertext);
}

}  // namespace walletconnect
