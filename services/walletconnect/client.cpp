/*
 * Runs one encrypted JSON-RPC session at a time with a remote peer, over a socket to a relay.
 * Connect makes the key, the ids and the socket; the open handler publishes the handshake, and its
 * answer travels through OnMessage to Answer, which fills session_. After that, requests go to the
 * peer's topic and pending_ matches answers to them by id. Refusals, disconnects and lost
 * connections all meet in End, where ended_ lets the teardown run once per Connect.
 */
#include "services/walletconnect/client.h"

#include "engine/core/main_thread.h"
#include "services/common/ethereum.h"

namespace walletconnect {

using nlohmann::json;

namespace {
constexpr const char* kBridgeLost = "the bridge connection was lost";
}

Client::Client(PeerMeta meta) : meta_(std::move(meta)) {}

Client::~Client() {
    // No handler may run for a client that is gone.
    if (socket_) socket_->Close();
}

void Client::Connect(const std::string& bridgeUrl) {
    End("a new session was started");
    key_ = NewSessionKey();
    clientId_ = NewUuid();
    Uri uri{NewUuid(), 1, bridgeUrl, key_};
    uri_ = uri.ToString();
    handshakeId_ = NewRequestId();
    // Re-arms End, which the call above left switched off, so this session can be torn down in its
    // turn.
    ended_ = false;
    socketClosed_ = false;
    onClosed_.clear();
    std::string topic = uri.topic;
    socket_ = std::make_unique<engine::net::WebSocketClient>();
    // The handlers use this, which is why the destructor closes the socket. The topic is copied
    // into the open handler because uri lives only as long as this call.
    socket_->Connect(bridgeUrl, {.onOpen = [this, topic] {
                                     // Subscribing comes before the request, so the client is
                                     // already listening on its own id when an answer arrives.
                                     socket_->Send(Subscribe(clientId_).ToText());
                                     json request = walletconnect::Request(
                                         handshakeId_, "wc_sessionRequest",
                                         json::array({{{"peerId", clientId_}, {"peerMeta", meta_.ToJson()}, {"chainId", nullptr}}}));
                                     socket_->Send(Publish(topic, key_, request).ToText());
                                     ConnectionStarted.Invoke(uri_);
                                 },
                                 .onMessage = [this](const std::string& text) { OnMessage(text); },
                                 .onClose = [this](const std::string&) { OnClose(); }});
}

void Client::OnMessage(const std::string& text) {
    std::optional<BridgeMessage> message = BridgeMessage::Parse(text);
    // After ClearSession clientId_ is empty and matches nothing, since Parse refuses an empty
    // topic.
    if (!message || message->type != "pub" || message->topic != clientId_) return;
    // A payload that does not verify under the session key is dropped unread.
    std::optional<json> rpc = Open(*message, key_);
    if (!rpc) return;
    if (rpc->contains("method")) {
        const json& params = rpc->value("params", json::array());
        // A missing "approved" counts as true, so an update that only changes other details leaves
        // the session open.
        if (rpc->value("method", std::string()) == "wc_sessionUpdate" && params.is_array() && !params.empty() &&
            params[0].is_object() && params[0].value("approved", true) == false)
            End("the wallet ended the session");
        return;
    }
    Answer(*rpc);
}

void Client::Answer(const json& rpc) {
    if (!rpc.contains("id") || !rpc["id"].is_number_integer()) return;
    int64_t id = rpc["id"].get<int64_t>();
    // Once session_ is set, a repeated handshake answer falls through to pending_, where Request
    // never files this id, and is dropped.
    if (id == handshakeId_ && !session_) {
        const json result = rpc.value("result", json());
        // No session exists yet, so End closes the socket here without raising Disconnected.
        if (!result.is_object() || result.value("approved", false) != true) return End("the wallet refused the session");
        SessionData data;
        data.chainId = result.contains("chainId") && result["chainId"].is_number_integer() ? result["chainId"].get<int>() : 0;
        data.peerId = result.value("peerId", std::string());
        data.peerMeta = PeerMeta::FromJson(result.value("peerMeta", json()));
        if (result.contains("accounts") && result["accounts"].is_array())
            for (const json& account : result["accounts"])
                if (account.is_string()) data.accounts.push_back(account.get<std::string>());
        // The peer id is the topic that later requests are published to, so a session without one
        // could not be used.
        if (data.peerId.empty()) return End("the wallet's answer names no peer");
        session_ = data;
        Connected.Invoke(*session_);
        return;
    }
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    Pending pending = std::move(it->second);
    // The entry is removed before its handler runs: a duplicate answer then finds nothing, and the
    // handler may start another request.
    pending_.erase(it);
    if (rpc.contains("result") && rpc["result"].is_string()) {
        if (pending.done) pending.done(rpc["result"].get<std::string>());
    } else if (pending.fail) {
        pending.fail(rpc.contains("error") && rpc["error"].is_object() ? rpc["error"].value("message", std::string("refused"))
                                                                       : std::string("the wallet gave no result"));
    }
}

void Client::Request(const std::string& method, json params, Done done, Fail fail) {
    if (!session_ || !socket_) {
        // The failure is posted, not called directly, so the caller's handler does not run inside
        // its own call.
        engine::MainThread::Post([fail] {
            if (fail) fail("no wallet session");
        });
        return;
    }
    int64_t id = NewRequestId();
    while (pending_.count(id) || id == handshakeId_) ++id;
    pending_[id] = {std::move(done), std::move(fail)};
    socket_->Send(Publish(session_->peerId, key_, walletconnect::Request(id, method, std::move(params))).ToText());
}

void Client::PersonalSign(const std::string& message, const std::string& address, Done done, Fail fail) {
    // The text travels as hex, so "Hi" is sent as "0x4869", with the address second.
    Request("personal_sign", json::array({"0x" + services::eth::ToHex(message), address}), std::move(done), std::move(fail));
}

void Client::SendTransaction(const json& transaction, Done done, Fail fail) {
    Request("eth_sendTransaction", json::array({transaction}), std::move(done), std::move(fail));
}

void Client::Disconnect(std::function<void()> done) {
    if (!socket_ || socketClosed_) {
        engine::MainThread::Post([done] {
            if (done) done();
        });
        return;
    }
    // This must precede End, which resets session_ and with it the topic to publish to.
    if (session_)
        socket_->Send(Publish(session_->peerId, key_,
                              walletconnect::Request(NewRequestId(), "wc_sessionUpdate",
                                                     json::array({{{"approved", false}, {"chainId", nullptr},
                                                                   {"networkId", nullptr}, {"accounts", nullptr}}})))
                          .ToText());
    if (done) onClosed_.push_back(std::move(done));
    // End closes the connection once the update has gone out.
    End("the session was disconnected");
}

void Client::OnClose() {
    // Set first, so that End does not close a socket that has already closed.
    socketClosed_ = true;
    End(kBridgeLost);
    // The list is moved out before it is run, because a handler may call Connect, which clears
    // onClosed_.
    std::vector<std::function<void()>> waiting = std::move(onClosed_);
    onClosed_.clear();
    for (auto& done : waiting) done();
}

void Client::End(const std::string& why) {
    if (ended_) return;
    ended_ = true;
    // State is emptied before any handler runs. A fail handler that sends a new request finds no
    // session and gets its own failure, and one that ends the session again returns at the top.
    std::map<int64_t, Pending> out = std::move(pending_);
    pending_.clear();
    bool hadSession = session_.has_value();
    session_.reset();
    if (socket_ && !socketClosed_) socket_->Close();
    for (auto& [id, p] : out)
        if (p.fail) p.fail(why);
    if (hadSession) Disconnected.Invoke(why);
}

void Client::ClearSession() {
    End("the session was cleared");
    key_ = SessionKey{};
    clientId_.clear();
    uri_.clear();
}

}  // namespace walletconnect
