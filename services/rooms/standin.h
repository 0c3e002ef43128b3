// The room server stand-in: the room service's wire (protocol.h) on a WebSocket port, with the rooms
// kept in memory. trio-server hosts it for several app windows (port 8703 unless "standins.rooms.port"
// says otherwise); the app starts it embedded on a free port unless "endpoints.rooms" names a server.
//
//   rooms::RoomServer server;
//   if (!server.Start("127.0.0.1", 0, error)) ...;
//   client.Connect(server.Url());            // "ws://127.0.0.1:<port>/rooms"
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/websocket_server.h"
#include "services/common/standin.h"
#include "services/rooms/room_registry.h"

namespace rooms {

class RoomServer : public services::StandIn {
public:
    RoomServer();
    ~RoomServer() override;

    bool Start(const std::string& host, int port, std::string& error);
    void Stop() override;
    std::string Url() const override;
    uint16_t port() const { return socket_.port(); }

    // Connections opened, messages read, and messages refused (malformed, or state from someone who
    // does not own the view).
    uint64_t connections() const { return connections_; }
    uint64_t received() const { return received_; }
    uint64_t refused() const { return refused_; }

private:
    void OnMessage(ConnectionId who, const std::string& text);
    std::vector<Outgoing> Dispatch(ConnectionId who, const Json& message);
    void SendAll(const std::vector<Outgoing>& out);

    engine::net::WebSocketServer socket_;
    RoomRegistry registry_;
    std::string host_;
    std::atomic<uint64_t> connections_{0}, received_{0}, refused_{0};
};

// The room server of trio-server and of the app's embedded start (services/standin_list.cpp).
std::unique_ptr<services::StandIn> MakeRoomsStandIn(const services::StandInContext& context, std::string& error);

}  // namespace rooms
