/*
 * Writes a session's connection address as text, reads one back, and makes random ids. Parsing
 * returns a Uri only when topic, version, bridge and key all pass, so a caller gets a whole
 * address or nullopt. Nothing here keeps state between calls.
 */
#include "services/walletconnect/uri.h"

#include <openssl/rand.h>

#include <cstring>
#include <stdexcept>

#include "engine/text/url_encode.h"
#include "services/common/ethereum.h"

namespace walletconnect {

std::string Uri::ToString() const {
    std::string keyHex = services::eth::ToHex(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
    return "wc:" + topic + "@" + std::to_string(version) + "?bridge=" + engine::UrlEncode(bridge) + "&key=" + keyHex;
}

std::optional<Uri> Uri::Parse(std::string_view text) {
    if (text.substr(0, 3) != "wc:") return std::nullopt;
    text.remove_prefix(3);
    size_t at = text.find('@'), question = text.find('?');
    // The '?' must follow the '@': in "abc@1?..." they stand at 5 and 3, which leaves 5 - 3 - 1 =
    // 1 character of version.
    if (at == std::string_view::npos || question == std::string_view::npos || at == 0 || question < at) return std::nullopt;
    Uri uri;
    uri.topic = std::string(text.substr(0, at));
    if (text.substr(at + 1, question - at - 1) != "1") return std::nullopt;
    std::optional<std::string> bridge, key;
    std::string_view query = text.substr(question + 1);
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        // Without the npos case, npos + 1 would wrap to 0 and the last pair would be read forever.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        size_t eq = pair.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view name = pair.substr(0, eq), value = pair.substr(eq + 1);
        if (name == "bridge") bridge = engine::UrlDecode(value);
        if (name == "key") key = services::eth::FromHex(value);
    }
    // The size check must come before the memcpy, which copies a full key's length. Of a repeated
    // name, the last value counts.
    if (!bridge || bridge->empty() || !key || key->size() != uri.key.size()) return std::nullopt;
    uri.bridge = *bridge;
    std::memcpy(uri.key.data(), key->data(), uri.key.size());
    return uri;
}

std::string NewUuid() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("no secure random source");
    // Marks the id as version 4: 0xff becomes 0x4f here, and 0xbf in the variant byte below.
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    std::string hex = services::eth::ToHex(std::string_view(reinterpret_cast<const char*>(b), sizeof b));
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" + hex.substr(20);
}

}  // namespace walletconnect
