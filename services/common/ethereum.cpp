/*
 * Turns secp256k1 keys into addresses, signs 32-byte digests and recovers the signer's address
 * from a signature. Signing a message hashes it with its prefix, signs the digest and packs r, s
 * and v into hex; recovery unpacks the same 65 bytes, hashes the message the same way and derives
 * the address from the recovered public key. Bad input text comes back as nullopt, while a failing
 * random source or an invalid key given for signing throws. The library calls share one context.
 */
#include "services/common/ethereum.h"

#include <crypto++/keccak.h>
#include <openssl/rand.h>
#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace services::eth {

namespace {

// One context for the process: made once, read-only afterwards, so safe on every thread.
const secp256k1_context* Context() {
    // Randomizing writes to the context, so it has to happen inside this initializer, which C++
    // runs once even when several threads arrive together. It blinds the secret-key arithmetic and
    // does not change the results.
    static secp256k1_context* context = [] {
        secp256k1_context* c = secp256k1_context_create(SECP256K1_CONTEXT_SIGN | SECP256K1_CONTEXT_VERIFY);
        unsigned char seed[32];
        if (RAND_bytes(seed, sizeof seed) == 1 && !secp256k1_context_randomize(c, seed)) throw std::runtime_error("secp256k1");
        return c;
    }();
    return context;
}

std::string AddressOfPublicKey(const secp256k1_pubkey& key) {
    unsigned char uncompressed[65];
    size_t size = sizeof uncompressed;
    secp256k1_ec_pubkey_serialize(Context(), uncompressed, &size, &key, SECP256K1_EC_UNCOMPRESSED);
    // The address is the last 20 bytes of the hash of the 64 key bytes after the 0x04 prefix.
    Bytes32 hash = Keccak256(std::string_view(reinterpret_cast<const char*>(uncompressed + 1), 64));
    // Skipping 12 of the 32 hash bytes leaves 20, so the text has 42 characters. It is all lower
    // case, so pass an address from elsewhere through Lower before comparing.
    return "0x" + ToHex(std::string_view(reinterpret_cast<const char*>(hash.data() + 12), 20));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Bytes32 Keccak256(std::string_view data) {
    Bytes32 out;
    CryptoPP::Keccak_256 hash;
    hash.CalculateDigest(out.data(), reinterpret_cast<const CryptoPP::byte*>(data.data()), data.size());
    return out;
}

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type matters: a negative char would index before the table. Byte 0xAB gives 10
    // and 11, hence "ab".
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
    // The prefix is optional and removed once. "0x" alone leaves nothing and yields an empty
    // string, not nullopt, so callers check the size they need.
    if (hex.size() >= 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex.remove_prefix(2);
    if (hex.size() % 2) return std::nullopt;
    std::string out(hex.size() / 2, '\0');
    for (size_t i = 0; i < out.size(); ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::optional<std::string> AddressOfKey(const Bytes32& privateKey) {
    secp256k1_pubkey key;
    if (!secp256k1_ec_pubkey_create(Context(), &key, privateKey.data())) return std::nullopt;
    return AddressOfPublicKey(key);
}

Bytes32 NewPrivateKey() {
    Bytes32 key;
    // Random bytes can be zero or reach the group order, which is no valid key, so such a draw is
    // thrown away and repeated. This is so rare that one pass is nearly always enough.
    do {
        if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) throw std::runtime_error("no secure random source");
    } while (!secp256k1_ec_seckey_verify(Context(), key.data()));
    return key;
}

std::optional<Bytes32> ParsePrivateKey(std::string_view hex) {
    std::optional<std::string> bytes = FromHex(hex);
    // The size check also guards the copy below, which reads exactly 32 bytes.
    if (!bytes || bytes->size() != 32) return std::nullopt;
    Bytes32 key;
    std::memcpy(key.data(), bytes->data(), 32);
    if (!secp256k1_ec_seckey_verify(Context(), key.data())) return std::nullopt;
    return key;
}

Bytes32 PersonalMessageHash(std::string_view message) {
    // The literal is split because a hex escape takes every hex digit after it, and the E of
    // "Ethereum" would become part of "\x19". The length counts bytes, not characters: "hello"
    // adds "5".
    std::string prefixed = "\x19" "Ethereum Signed Message:\n" + std::to_string(message.size());
    prefixed.append(message);
    return Keccak256(prefixed);
}

Signature SignDigest(const Bytes32& privateKey, const Bytes32& digest) {
    secp256k1_ecdsa_recoverable_signature signature;
    // With no nonce function given, the library derives the nonce from key and digest, so signing
    // the same digest again gives the same signature.
    if (!secp256k1_ecdsa_sign_recoverable(Context(), &signature, digest.data(), privateKey.data(), nullptr, nullptr))
        throw std::invalid_argument("not a valid private key");
    unsigned char compact[64];
    Signature out;
    secp256k1_ecdsa_recoverable_signature_serialize_compact(Context(), compact, &out.recovery, &signature);
    std::memcpy(out.r.data(), compact, 32);
    std::memcpy(out.s.data(), compact + 32, 32);
    return out;
}

std::optional<std::string> RecoverSigner(const Bytes32& digest, const Signature& signature) {
    // The parser below accepts ids from 0 to 3 and treats others as a caller's error, so the range
    // is checked first; 2 and 3 are refused here too.
    if (signature.recovery < 0 || signature.recovery > 1) return std::nullopt;
    unsigned char compact[64];
    std::memcpy(compact, signature.r.data(), 32);
    std::memcpy(compact + 32, signature.s.data(), 32);
    secp256k1_ecdsa_recoverable_signature parsed;
    if (!secp256k1_ecdsa_recoverable_signature_parse_compact(Context(), &parsed, compact, signature.recovery))
        return std::nullopt;
    secp256k1_pubkey key;
    if (!secp256k1_ecdsa_recover(Context(), &key, &parsed, digest.data())) return std::nullopt;
    return AddressOfPublicKey(key);
}

std::string PersonalSign(const Bytes32& privateKey, std::string_view message) {
    Signature signature = SignDigest(privateKey, PersonalMessageHash(message));
    std::string bytes(reinterpret_cast<const char*>(signature.r.data()), 32);
    bytes.append(reinterpret_cast<const char*>(signature.s.data()), 32);
    // Recovery id 0 ends the text in "1b" and 1 ends it in "1c".
    bytes += static_cast<char>(27 + signature.recovery);
    return "0x" + ToHex(bytes);
}

std::optional<std::string> RecoverPersonalSigner(std::string_view message, std::string_view signature) {
    std::optional<std::string> bytes = FromHex(signature);
    if (!bytes || bytes->size() != 65) return std::nullopt;
    int v = static_cast<unsigned char>((*bytes)[64]);
    // Wallets write v as 27/28; some write the bare recovery id 0/1.
    Signature parsed;
    // 28 becomes 1 and a bare 1 stays 1. Other values, such as 26 or 29 (which becomes 2), are
    // left for RecoverSigner to refuse.
    parsed.recovery = v >= 27 ? v - 27 : v;
    std::memcpy(parsed.r.data(), bytes->data(), 32);
    std::memcpy(parsed.s.data(), bytes->data() + 32, 32);
    // A signature over another message usually still recovers, but to a different address. A
    // result alone proves nothing; the caller must compare it with the expected address.
    return RecoverSigner(PersonalMessageHash(message), parsed);
}

bool IsAddress(std::string_view text) {
    // The length is tested first, so the two index reads stay inside the text.
    if (text.size() != 42 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
    for (char c : text.substr(2))
        if (HexDigit(c) < 0) return false;
    return true;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace services::eth
