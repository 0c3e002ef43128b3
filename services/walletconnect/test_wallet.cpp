/*
 * Plays the wallet's end of a session, answering requests that arrive through the bridge. Join
 * opens the socket and subscribes, and OnMessage decrypts each message, takes the peer from the
 * handshake and routes later requests. Answer replies at once, while SendToChain signs a
 * transaction, posts it to a node and replies when the node does. An empty peerId_ means no
 * session, and the public switches choose whether it approves and how it signs.
 */
#include "services/walletconnect/test_wallet.h"

#include <limits>

#include "engine/net/http_client.h"
#include "services/common/eth_transaction.h"
#include "services/walletconnect/messages.h"

namespace walletconnect {

using nlohmann::json;

namespace {
// A development key for the embedded test wallet: it holds no real funds on any chain.
constexpr const char* kDefaultTestWalletKey = "11775dc448a7a11502cfc71c3ab830ec4d9c67bae6a9984ad80f987b512c2aaa";
// The transaction of an eth_sendTransaction, for `defaultChain` unless it names its "chainId".
std::optional<services::eth::Transaction> TransactionOf(const json& t, uint64_t defaultChain) {
    auto text = [&](const char* name) { return t.contains(name) && t[name].is_string() ? t[name].get<std::string>() : ""; };
    services::eth::Transaction out;
    std::optional<services::eth::Uint256> gas = services::eth::ParseQuantity(text("gas"));
    // A missing value means zero, but one that is present and unreadable rejects the transaction.
    std::optional<services::eth::Uint256> value = t.contains("value") ? services::eth::ParseQuantity(text("value")) : services::eth::Uint256(0);
    std::optional<std::string> data = services::eth::FromHex(text("data"));
    if (!services::eth::IsAddress(text("to")) || !gas || !value || !data) return std::nullopt;
    out.to = text("to");
    out.gas = *gas;
    out.value = *value;
    out.data = *data;
    out.chainId = defaultChain;
    if (t.contains("chainId")) {
        std::optional<services::eth::Uint256> chain = services::eth::ParseQuantity(text("chainId"));
        // A plain JSON number is accepted beside the quantity text, so 1337 and "0x539" name the
        // same chain.
        if (t["chainId"].is_number_unsigned()) chain = services::eth::Uint256(t["chainId"].get<uint64_t>());
        // The upper bound keeps the cast below from cutting off high bits.
        if (!chain || *chain == 0 || *chain > std::numeric_limits<uint64_t>::max()) return std::nullopt;
        out.chainId = static_cast<uint64_t>(*chain);
    }
    return out;
}

}  // namespace

// A key that yields no address leaves address_ empty, and Join then refuses to start.
TestWallet::TestWallet(services::eth::Bytes32 key, int chainId)
    : key_(key), address_(services::eth::AddressOfKey(key).value_or("")), chainId_(chainId) {}

TestWallet::~TestWallet() { Leave(); }

std::optional<services::eth::Bytes32> TestWallet::KeyFromSettings(const services::Settings& settings) {
    std::string key = kDefaultTestWalletKey;
    settings.Read("standins.testWallet", "privateKey", key);
    return services::eth::ParsePrivateKey(key);
}

bool TestWallet::Join(const std::string& uri) {
    // Leaving first closes the old socket, so its handlers cannot run against the new uri_ and
    // walletId_.
    Leave();
    uri_ = Uri::Parse(uri);
    if (!uri_ || address_.empty()) return false;
    walletId_ = NewUuid();
    socket_ = std::make_unique<engine::net::WebSocketClient>();
    socket_->Connect(uri_->bridge, {.onOpen =
                                        [this] {
                                            // The handshake arrives on the topic from the address;
                                            // later requests arrive on the wallet's own id, which
                                            // the app learns from the handshake answer.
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
    // Send needs both the socket and the peer's topic, so without a session there is nobody to
    // tell.
    if (!socket_ || peerId_.empty()) return;
    Send(Request(NewRequestId(), "wc_sessionUpdate", json::array({{{"approved", false}}})));
}

// Callers must have made sure that socket_ and uri_ are set and that peerId_ names the topic to
// answer on.
void TestWallet::Send(const json& rpc) { socket_->Send(Publish(peerId_, uri_->key, rpc).ToText()); }

void TestWallet::OnMessage(const std::string& text) {
    std::optional<BridgeMessage> message = BridgeMessage::Parse(text);
    if (!message || message->type != "pub" || (message->topic != uri_->topic && message->topic != walletId_)) return;
    std::optional<json> rpc = Open(*message, uri_->key);
    // Messages without an integer id are dropped here, even notices that need no answer.
    if (!rpc || !rpc->contains("id") || !(*rpc)["id"].is_number_integer()) return;
    std::string method = rpc->value("method", std::string());
    // Recorded before any session check, so requests that go unanswered are listed too.
    requests_.push_back(method);
    int64_t id = (*rpc)["id"].get<int64_t>();
    if (method == "wc_sessionRequest") {
        const json& params = rpc->value("params", json::array());
        if (!params.is_array() || params.empty() || !params[0].is_object() || !params[0].contains("peerId")) return;
        // Set before the answer is built and sent, because Send publishes to this topic.
        peerId_ = params[0].value("peerId", std::string());
        json result = {{"approved", approveSessions},
                       {"chainId", chainId_},
                       {"networkId", 0},
                       {"accounts", approveSessions ? json::array({address_}) : json::array()},
                       {"rpcUrl", ""},
                       {"peerId", walletId_},
                       {"peerMeta", PeerMeta{"Trio Test Wallet", "A wallet for the local stand-ins", "", {}}.ToJson()}};
        Send(Result(id, result));
        // A refusal still has to reach the app, so the peer is forgotten only after sending it.
        if (!approveSessions) peerId_.clear();
        return;
    }
    if (peerId_.empty()) return;
    // Without a chain address the request goes on to Answer, which makes up a hash instead.
    if (method == "eth_sendTransaction" && !chainUrl.empty()) return SendToChain(*rpc);
    if (method == "wc_sessionUpdate") {
        const json& params = rpc->value("params", json::array());
        // Only an explicit false ends the session, and no update is answered.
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
        // Recorded before the signing mode is consulted, so refused and forged requests are kept
        // as well.
        signed_.push_back(*message);
        switch (signing) {
            case Signing::Refuse: return ErrorAnswer(id, -32000, "User rejected the request");
            // Has the length of a real signature, 128 + 2 hex digits or 65 bytes, but is not
            // computed from the message.
            case Signing::Forge: return Result(id, "0x" + std::string(128, 'a') + "1b");
            // A well-formed signature from a key made for this one call, so the signer recovered
            // from it is not address_.
            case Signing::OtherKey: return Result(id, services::eth::PersonalSign(services::eth::NewPrivateKey(), *message));
            case Signing::Honest: break;
        }
        return Result(id, services::eth::PersonalSign(key_, *message));
    }
    if (method == "eth_sendTransaction") {
        if (!params.is_array() || params.empty() || !params[0].is_object()) return ErrorAnswer(id, -32602, "Invalid params");
        // The counter is mixed in so that sending the same transaction twice gives two different
        // hashes: the first has "1" appended, the second "2".
        services::eth::Bytes32 hash = services::eth::Keccak256(params[0].dump() + std::to_string(++transactions_));
        return Result(id, "0x" + services::eth::ToHex(std::string_view(reinterpret_cast<const char*>(hash.data()), hash.size())));
    }
    return ErrorAnswer(id, -32601, "Method not found");
}

void TestWallet::SendToChain(const json& request) {
    int64_t id = request["id"].get<int64_t>();
    const json& params = request.value("params", json::array());
    // "from" must be present as text because it is copied into the post below; TransactionOf does
    // not check it.
    std::optional<services::eth::Transaction> transaction =
        params.is_array() && !params.empty() && params[0].is_object() && params[0].contains("from") && params[0]["from"].is_string()
            ? TransactionOf(params[0], static_cast<uint64_t>(chainId_))
            : std::nullopt;
    if (!transaction) return Send(ErrorAnswer(id, -32602, "Invalid params"));
    // Taken only after the parameters have passed, so a malformed request uses up no nonce.
    transaction->nonce = nonce_++;
    engine::net::HttpRequest post;
    post.url = chainUrl + "/chain/transactions";
    post.headers = {{"Content-Type", "application/json"}};
    post.body = json{{"from", params[0]["from"]}, {"raw", services::eth::SignTransaction(key_, *transaction)}}.dump();
    engine::net::HttpClient::Shared().Send(std::move(post), std::weak_ptr<const void>(alive_), [this, id](const engine::net::HttpResult& r) {
        // The session may have ended while the post was out, and Send would then have no socket or
        // no topic.
        if (!socket_ || peerId_.empty()) return;
        // No answer becomes null and bad JSON a discarded value; neither is an object, so both end
        // in the error below.
        json answer = r.answered() ? json::parse(r.body, nullptr, false) : json();
        bool taken = r.status == 200 && answer.is_object() && answer.contains("result") && answer["result"].is_string();
        if (taken) return Send(Result(id, answer["result"]));
        // The node's own error text is passed on when it gives one, so the app can show the actual
        // reason.
        std::string why = answer.is_object() && answer.contains("error") && answer["error"].is_string()
                              ? answer["error"].get<std::string>()
                              : "the chain did not take the transaction";
        Send(ErrorAnswer(id, -32000, why));
    });
}

}  // namespace walletconnect
