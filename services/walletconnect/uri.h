// The connection address of a WalletConnect (version 1) session, as a wallet scans it:
//   wc:{handshakeTopic}@1?bridge={percent-encoded bridge URL}&key={64 hex digits}
// It carries the session key, so it is shown (as a QR code) but never logged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/walletconnect/payload.h"

namespace walletconnect {

struct Uri {
    std::string topic;
    int version = 1;
    std::string bridge;  // "ws://..." or "wss://..."
    SessionKey key{};

    std::string ToString() const;
    // nullopt unless it is a version-1 address with a topic, a bridge and a 32-byte key.
    static std::optional<Uri> Parse(std::string_view text);
};

// A random RFC 4122 version-4 id: client ids and handshake topics.
std::string NewUuid();

}  // namespace walletconnect
