/*
 * Makes random hex secrets, hashes them and compares them. RandomHex and Sha256Hex share one hex
 * encoder, so their results are lower case and can be compared byte for byte with SameSecret.
 */
#include "services/common/secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace services {

namespace {
std::string Hex(const unsigned char* data, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}
}  // namespace

std::string RandomHex(size_t bytes) {
    // The hex text is twice this long: 16 bytes give 32 characters. The count must fit an int for
    // RAND_bytes.
    std::vector<unsigned char> buffer(bytes);
    // A secret must never come from a weaker source; there is no sound way on without one.
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) throw std::runtime_error("no secure random source");
    return Hex(buffer.data(), bytes);
}

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr);
    return Hex(digest, size);
}

bool SameSecret(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads one length from both texts, so they must be equally long; a differing
    // length returns at once.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace services
