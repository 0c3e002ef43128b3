// Random secrets and their digests, for session tickets, credentials and title secrets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace services {

// `bytes` random bytes from the system's secure source, as lower-case hex.
std::string RandomHex(size_t bytes);
// SHA-256 of `text` as lower-case hex: what a server keeps in place of a secret.
std::string Sha256Hex(std::string_view text);
// Compares in a time that does not depend on where the texts differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace services
