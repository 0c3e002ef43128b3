/*
 * Builds and reads the two layers of a message: the outer topic envelope and the JSON-RPC object
 * encrypted in its payload. Publish serializes, encrypts and wraps; Parse and Open undo that in
 * two steps, so a receiver can check type and topic before decrypting. Malformed input gives
 * nullopt, not an exception from the JSON parser.
 */
#include "services/walletconnect/messages.h"

#include <openssl/rand.h>

#include <chrono>

namespace walletconnect {

using nlohmann::json;

std::string BridgeMessage::ToText() const {
    return json{{"topic", topic}, {"type", type}, {"payload", payload}, {"silent", silent}}.dump();
}

std::optional<BridgeMessage> BridgeMessage::Parse(const std::string& text) {
    // With exceptions off, bad JSON gives a discarded value, which fails the object test below.
    json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto textOf = [&](const char* name) -> std::optional<std::string> {
        auto it = j.find(name);
        // Absent and null both read as empty text, while another type rejects the message. A "sub"
        // may thus omit its payload, but an omitted topic is still refused below.
        if (it == j.end() || it->is_null()) return std::string();
        if (!it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    std::optional<std::string> topic = textOf("topic"), type = textOf("type"), payload = textOf("payload");
    if (!topic || !type || !payload || topic->empty() || (*type != "sub" && *type != "pub")) return std::nullopt;
    bool silent = j.contains("silent") && j["silent"].is_boolean() ? j["silent"].get<bool>() : false;
    return BridgeMessage{*topic, *type, *payload, silent};
}

BridgeMessage Publish(const std::string& topic, const SessionKey& key, const json& rpc) {
    // The payload is itself JSON text, so it is dumped once here and escaped again by ToText.
    return {topic, "pub", Encrypt(key, rpc.dump()).ToJson().dump(), true};
}

BridgeMessage Subscribe(const std::string& topic) { return {topic, "sub", "", true}; }

std::optional<json> Open(const BridgeMessage& message, const SessionKey& key) {
    std::optional<EncryptedPayload> payload = EncryptedPayload::FromJson(json::parse(message.payload, nullptr, false));
    if (!payload) return std::nullopt;
    std::optional<std::string> plain = Decrypt(key, *payload);
    if (!plain) return std::nullopt;
    json rpc = json::parse(*plain, nullptr, false);
    // Even verified text must be an object, because callers look up members on the result straight
    // away.
    if (!rpc.is_object()) return std::nullopt;
    return rpc;
}

json Request(int64_t id, const std::string& method, json params) {
    return {{"id", id}, {"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

json Result(int64_t id, json result) { return {{"id", id}, {"jsonrpc", "2.0"}, {"result", std::move(result)}}; }

json ErrorAnswer(int64_t id, int code, const std::string& message) {
    return {{"id", id}, {"jsonrpc", "2.0"}, {"error", {{"code", code}, {"message", message}}}};
}

int64_t NewRequestId() {
    uint16_t tail = 0;
    RAND_bytes(reinterpret_cast<unsigned char*>(&tail), sizeof tail);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The milliseconds are shifted by three decimal digits to make room for the tail:
    // 1700000000123 with a tail of 4567 gives 1700000000123567.
    return ms * 1000 + tail % 1000;
}

json PeerMeta::ToJson() const { return {{"name", name}, {"description", description}, {"url", url}, {"icons", icons}}; }

// Lenient on purpose of display: fields that are missing or of another type stay empty, and icons
// that are not texts are skipped.
PeerMeta PeerMeta::FromJson(const json& j) {
    PeerMeta meta;
    if (!j.is_object()) return meta;
    auto text = [&](const char* name) {
        auto it = j.find(name);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    meta.name = text("name");
    meta.description = text("description");
    meta.url = text("url");
    if (j.contains("icons") && j["icons"].is_array())
        for (const json& icon : j["icons"])
            if (icon.is_string()) meta.icons.push_back(icon.get<std::string>());
    return meta;
}

}  // namespace walletconnect
