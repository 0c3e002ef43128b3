#include "services/walletconnect/test_wallet.h"

#include "services/walletconnect/messages.h"

namespace walletconnect {

using nlohmann::json;

namespace {
// A development key for the embedded test wallet: it holds no real funds on any chain.
constexpr const char* kDefaultTestWalletKey = "11775dc448a7a11502cfc71c3ab830ec4d9c67bae6a9984ad80f987b512c2aaa";
}  // namespace

TestWallet::TestWallet(services::eth::Bytes32 key, int chainId)
    : key_(key), address_(services::eth::AddressOfKey(key).value_or("")), chainId_(chainId) {}

TestWallet::~TestWallet() { Leave(); }

std::optional<services::eth::Bytes32> TestWallet::KeyFromSettings(const services::Settings& settings) {
    std::string key = kDefaultTestWalletKey;
    settings.Read("standins.testWallet", "privateKey", key);
    return services::eth::ParsePrivateKey(key);
}

bool TestWallet::Join(const std::string& uri) {
    Leave();
    uri_ = Uri::Parse(uri);
    if (!uri_ || address_.empty()) return false;
    walletId_ = NewUuid();
    socket_ = std::make_unique<engine::net::WebSocketClient>();
    socket_->Connect(uri_->bridge, {.onOpen =
                                        [this] {
                                            socket_->Send(Subscribe(uri_->topic).ToText());
                                            socket_->Send(Subscribe(walletId_).ToText());
                                        },
                                    .onMessage = [this](const std::string& text) { OnMessage(text); },
                                    .onClose = [this](const std::string&) { peerId_.clear(); }});
    return true;
}

void TestWallet::Leave() {
    if (socket_) socket_->Close();
    socket_.reset();
    peerId_.clear();
}

void TestWallet::EndSession() {
    if (!socket_ || peerId_.empty()) return;
    Send(Request(NewRequestId(), "wc_sessionUpdate", json::array({{{"approved", false}}})));
}

void TestWallet::Send(const json& rpc) { socket_->Send(Publish(peerId_, uri_->key, rpc).ToText()); }

void TestWallet::OnMessage(const std::string& text) {
    std::optional<BridgeMessage> message = BridgeMessage::Parse(text);
    if (!message || message->type != "pub" || (message->topic != uri_->topic && message->topic != walletId_)) return;
    std::optional<json> rpc = Open(*message, uri_->key);
    if (!rpc || !rpc->contains("id") || !(*rpc)["id"].is_number_integer()) return;
    std::string method = rpc->value("method", std::string());
    requests_.push_back(method);
    int64_t id = (*rpc)["id"].get<int64_t>();
    if (method == "wc_sessionRequest") {
        const json& params = rpc->value("params", json::array());
        if (!params.is_array() || params.empty() || !params[0].is_object() || !params[0].contains("peerId")) return;
        peerId_ = params[0].value("peerId", std::string());
        json result = {{"approved", approveSessions},
                       {"chainId", chainId_},
                       {"networkId", 0},
                       {"accounts", approveSessions ? json::array({address_}) : json::array()},
                       {"rpcUrl", ""},
                       {"peerId", walletId_},
                       {"peerMeta", PeerMeta{"Trio Test Wallet", "A wallet for the local stand-ins", "", {}}.ToJson()}};
        Send(Result(id, result));
        if (!approveSessions) peerId_.clear();
        return;
    }
    if (peerId_.empty()) return;
    if (method == "wc_sessionUpdate") {
        const json& params = rpc->value("params", json::array());
        if (params.is_array() && !params.empty() && params[0].is_object() && params[0].value("approved", true) == false)
            peerId_.clear();
        return;
    }
    Send(Answer(*rpc));
}

json TestWallet::Answer(const json& request) {
    int64_t id = request["id"].get<int64_t>();
    std::string method = request.value("method", std::string());
    const json& params = request.value("params", json::array());
    if (method == "personal_sign") {
        std::optional<std::string> message =
            params.is_array() && !params.empty() && params[0].is_string() ? services::eth::FromHex(params[0].get<std::string>()) : std::nullopt;
        if (!message) return ErrorAnswer(id, -32602, "Invalid params");
        signed_.push_back(*message);
        switch (signing) {
            case Signing::Refuse: return ErrorAnswer(id, -32000, "User rejected the request");
            case Signing::Forge: return Result(id, "0x" + std::string(128, 'a') + "1b");
            case Signing::OtherKey: return Result(id, services::eth::PersonalSign(services::eth::NewPrivateKey(), *message));
            case Signing::Honest: break;
        }
        return Result(id, services::eth::PersonalSign(key_, *message));
    }
    if (method == "eth_sendTransaction") {
        if (!params.is_array() || params.empty() || !params[0].is_object()) return ErrorAnswer(id, -32602, "Invalid params");
        services::eth::Bytes32 hash = services::eth::Keccak256(params[0].dump() + std::to_string(++transactions_));
        return Result(id, "0x" + services::eth::ToHex(std::string_view(reinterpret_cast<const char*>(hash.data()), hash.size())));
    }
    return ErrorAnswer(id, -32601, "Method not found");
}

}  // namespace walletconnect
