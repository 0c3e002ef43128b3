// A WebSocket server for text messages (Boost.Beast), for the stand-in services. It serves on a
// thread of its own; the handlers run on that thread one at a time, so server logic needs no locks
// of its own. Send and Close may be called from any thread.
//
//   WebSocketServer server;
//   server.Start("127.0.0.1", 0, {.onMessage = [&](ConnectionId id, const std::string& text) {
//       server.Send(id, reply);
//   }}, error);
//   uint16_t port = server.port();
//
// A connection that sends a message over maxMessageBytes, or stays silent past the ping timeout, is
// dropped; onClose follows every onOpen once (not for connections still open at Stop).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::net {

struct WebSocketLimits {
    size_t maxMessageBytes = 64 * 1024;
    size_t maxConnections = 256;
};

class WebSocketServer {
public:
    using ConnectionId = uint64_t;
    struct Handlers {
        std::function<void(ConnectionId)> onOpen;
        std::function<void(ConnectionId, const std::string& text)> onMessage;
        std::function<void(ConnectionId)> onClose;
    };
    using Limits = WebSocketLimits;

    WebSocketServer();
    ~WebSocketServer();
    WebSocketServer(const WebSocketServer&) = delete;
    WebSocketServer& operator=(const WebSocketServer&) = delete;

    // Listens on address:port (port 0 takes a free one); false with the reason when it cannot.
    bool Start(const std::string& address, uint16_t port, Handlers handlers, std::string& error, Limits limits = {});
    uint16_t port() const;
    void Send(ConnectionId id, std::string text);
    void Close(ConnectionId id);
    // Stops serving and closes every connection; waits for the server thread to end.
    void Stop();

private:
    struct Impl;
    struct Connection;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::net
