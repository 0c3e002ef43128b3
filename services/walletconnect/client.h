// The app's side of a WalletConnect (version 1) session, over the bridge's WebSocket:
//
//   walletconnect::Client wc(meta);
//   wc.ConnectionStarted.AddListener([&](const std::string& uri) { show it as a QR code });
//   wc.Connected.AddListener([&](const walletconnect::SessionData& s) { s.accounts[0] ... });
//   wc.Connect("ws://127.0.0.1:8707");
//   wc.PersonalSign(message, address, [](const std::string& signature) {...}, [](const std::string& why) {...});
//
// A session is made fresh by Connect (new key, client id and handshake topic); ConnectionStarted
// gives its connection address once the bridge has taken the session request. Every handler runs on
// the main thread. The address, the key and signatures are never logged. When the bridge connection
// drops, or the wallet ends the session, requests still out fail and Disconnected follows once.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/net/websocket_client.h"
#include "services/walletconnect/messages.h"
#include "services/walletconnect/uri.h"

namespace walletconnect {

struct SessionData {
    std::vector<std::string> accounts;  // as the wallet gives them
    int chainId = 0;
    std::string peerId;
    PeerMeta peerMeta;
};

class Client {
public:
    using Done = std::function<void(const std::string& result)>;
    using Fail = std::function<void(const std::string& why)>;

    explicit Client(PeerMeta meta);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Ends any earlier session (its requests fail) and starts a new one on `bridgeUrl`.
    void Connect(const std::string& bridgeUrl);
    // Tells the wallet the session is over, closes the bridge connection, then runs `done` (also when
    // no session was open).
    void Disconnect(std::function<void()> done);
    // Forgets the session's key and peer, so nothing of it can be resumed.
    void ClearSession();

    void PersonalSign(const std::string& message, const std::string& address, Done done, Fail fail);
    // `transaction`: {"from","to","gas","value","data"}; the result is the transaction hash.
    void SendTransaction(const nlohmann::json& transaction, Done done, Fail fail);

    // The session's connection address ("" before Connect and after ClearSession). Never log it.
    const std::string& ConnectionUri() const { return uri_; }
    bool connected() const { return session_.has_value(); }
    const std::optional<SessionData>& session() const { return session_; }
    const PeerMeta& meta() const { return meta_; }
    // The app's description for the next session's request.
    void SetMeta(PeerMeta meta) { meta_ = std::move(meta); }

    engine::Event<const std::string&> ConnectionStarted;
    engine::Event<const SessionData&> Connected;
    engine::Event<const std::string&> Disconnected;  // why

private:
    struct Pending {
        Done done;
        Fail fail;
    };
    void OnOpen();
    void OnMessage(const std::string& text);
    void OnClose();
    void Answer(const nlohmann::json& rpc);
    void Request(const std::string& method, nlohmann::json params, Done done, Fail fail);
    // Fails what is out and, when a session had been made, raises Disconnected.
    void End(const std::string& why);

    PeerMeta meta_;
    std::unique_ptr<engine::net::WebSocketClient> socket_;
    SessionKey key_{};
    std::string clientId_, uri_;
    int64_t handshakeId_ = 0;
    std::optional<SessionData> session_;
    std::map<int64_t, Pending> pending_;
    std::vector<std::function<void()>> onClosed_;
    bool ended_ = true;
    bool socketClosed_ = false;
};

}  // namespace walletconnect
