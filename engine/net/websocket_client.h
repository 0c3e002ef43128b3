// A WebSocket client for text messages (Boost.Beast). The network work runs on a background thread;
// every handler runs on the main thread, at the start of a later frame (main_thread.h), and never
// after the client is gone.
//
//   WebSocketClient ws;
//   ws.Connect("ws://127.0.0.1:7350/rooms", {.onOpen = [&] { ws.Send(hello); },
//                                            .onMessage = [&](const std::string& text) { ... },
//                                            .onClose = [&](const std::string& reason) { ... }});
//
// onClose comes exactly once per Connect: after a refused or failed connect, a drop, or Close().
// Messages sent before the connection opens wait for it; messages sent after it closed are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::net {

struct WebSocketUrl {
    std::string host;
    std::string port;
    std::string path;
    // "ws://host:port/path" (port 80 when none is given, path "/" when none); false for anything else.
    static bool Parse(const std::string& url, WebSocketUrl& out);
};

class WebSocketClient {
public:
    struct Handlers {
        std::function<void()> onOpen;
        std::function<void(const std::string& text)> onMessage;
        std::function<void(const std::string& reason)> onClose;
    };

    WebSocketClient();
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Ends any earlier connection (its handlers no longer run) and starts a new one.
    void Connect(const std::string& url, Handlers handlers);
    void Send(std::string text);
    void Close();
    // Between onOpen and onClose, as the main thread has seen them.
    bool isOpen() const { return open_; }

    // Largest message accepted from the server.
    static constexpr size_t kMaxMessageBytes = 1 << 20;

private:
    struct Session;
    std::shared_ptr<Session> session_;
    std::shared_ptr<Handlers> handlers_;
    bool open_ = false;
};

}  // namespace engine::net
