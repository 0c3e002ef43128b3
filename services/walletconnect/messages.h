// The bridge's publish/subscribe messages and the JSON-RPC messages that travel, encrypted, inside
// them (services/walletconnect/payload.h):
//   {"topic": t, "type": "sub" | "pub", "payload": text, "silent": bool}
// A peer subscribes to its own client id (the wallet also to the handshake topic); a "pub" goes to
// the topic's subscribers, or waits on the bridge until one subscribes.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "services/walletconnect/payload.h"

namespace walletconnect {

struct BridgeMessage {
    std::string topic;
    std::string type;     // "sub" or "pub"
    std::string payload;  // for "pub": the EncryptedPayload as JSON text
    bool silent = true;

    std::string ToText() const;
    // nullopt unless it has a topic and a type of "sub" or "pub" (and texts where texts belong).
    static std::optional<BridgeMessage> Parse(const std::string& text);
};

// A "pub" of `rpc` to `topic`, encrypted with `key`.
BridgeMessage Publish(const std::string& topic, const SessionKey& key, const nlohmann::json& rpc);
BridgeMessage Subscribe(const std::string& topic);
// The JSON-RPC message inside a "pub"; nullopt when it does not decrypt and verify, or is no object.
std::optional<nlohmann::json> Open(const BridgeMessage& message, const SessionKey& key);

// JSON-RPC 2.0 shapes.
nlohmann::json Request(int64_t id, const std::string& method, nlohmann::json params);
nlohmann::json Result(int64_t id, nlohmann::json result);
nlohmann::json ErrorAnswer(int64_t id, int code, const std::string& message);
// A fresh request id (a time-based number, as wallets expect, made unique by a random tail).
int64_t NewRequestId();

// The peer's description shown by the other side: {"name","description","url","icons"}.
struct PeerMeta {
    std::string name, description, url;
    std::vector<std::string> icons;
    nlohmann::json ToJson() const;
    static PeerMeta FromJson(const nlohmann::json& j);
};

}  // namespace walletconnect
