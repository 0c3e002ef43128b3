/*
 * Converts between the texts and numbers that the Web3 client and server exchange, without
 * throwing on malformed text.
 */
#include "services/web3/protocol.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace web3 {

std::string SignInMessage(std::string_view appId, std::string_view value) {
    std::string message = "Moralis Authentication\n\nId: ";
    message.append(appId);
    message += ':';
    message.append(value);
    return message;
}

double NumberOr0(std::string_view text) {
    // strtod needs a terminated string, which a string_view does not promise. Trailing characters
    // void the number, so "12abc" gives 0.
    std::string owned(text);
    if (owned.empty()) return 0;
    char* end = nullptr;
    double value = std::strtod(owned.c_str(), &end);
    return end == owned.c_str() + owned.size() ? value : 0;
}

std::string ChainHex(int chainId) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(chainId));
    return text;
}

int ParseChain(std::string_view text) {
    if (text == "bsc") return 56;
    if (text == "mumbai") return 80001;
    if (text == "eth") return 1;
    int base = 10;
    if (text.substr(0, 2) == "0x") {
        // from_chars takes no "0x" prefix, even in base 16. A bare "0x" leaves nothing to parse
        // and gives -1.
        text.remove_prefix(2);
        base = 16;
    }
    int id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id, base);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || id <= 0) return -1;
    return id;
}

}  // namespace web3
