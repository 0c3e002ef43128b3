// The WalletConnect bridge's stand-in: a WebSocket server that relays encrypted messages by topic
// (services/walletconnect/messages.h). It never sees inside a payload. A "pub" to a topic nobody has
// subscribed to yet is kept (a few per topic, for a few minutes) and handed to the first subscriber.
// trio-server hosts it on port 8707 unless "standins.bridge.port" says otherwise.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/net/websocket_server.h"
#include "services/common/standin.h"
#include "services/walletconnect/messages.h"

namespace walletconnect {

class BridgeStandIn : public services::StandIn {
public:
    ~BridgeStandIn() override;
    static std::unique_ptr<BridgeStandIn> Start(const std::string& host, int port, std::string& error);
    void Stop() override;
    std::string Url() const override;  // "ws://host:port"

    // Closes every connection, as a bridge that goes down would; it keeps serving new ones.
    void DropConnections();

    static constexpr size_t kKeptPerTopic = 16;
    static constexpr size_t kKeptTopics = 4096;
    static constexpr std::chrono::minutes kKeepFor{5};

private:
    using ConnectionId = engine::net::WebSocketServer::ConnectionId;
    BridgeStandIn() = default;
    // These run on the server's thread, one at a time.
    void OnMessage(ConnectionId from, const std::string& text);
    void OnClose(ConnectionId who);

    struct Kept {
        std::string text;
        std::chrono::steady_clock::time_point at;
    };
    engine::net::WebSocketServer socket_;
    std::string host_;
    std::mutex openMutex_;  // open_ is also read by DropConnections, from another thread
    std::set<ConnectionId> open_;
    std::map<std::string, std::set<ConnectionId>> subscribers_;
    std::map<std::string, std::deque<Kept>> kept_;
};

std::unique_ptr<services::StandIn> MakeBridgeStandIn(const services::StandInContext& context, std::string& error);

}  // namespace walletconnect
