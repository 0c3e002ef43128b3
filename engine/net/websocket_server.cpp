/*
 * Serves text WebSocket connections from one thread that runs the io context, so accepting, stream
 * work and handlers take turns and the connection map needs no lock. Start binds the port and
 * launches that thread; Accept puts each admitted socket in the map as a Connection, and OnEnd
 * takes it out. Send and Close post to the same thread and look the id up there, so an id that has
 * ended is ignored. Stop joins the thread and leaves a fresh Impl for another Start.
 */
#include "engine/net/websocket_server.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <exception>
#include <thread>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/net/websocket_stream.h"

namespace engine::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct WebSocketServer::Impl {
    // Declared first so that it is destroyed last: the acceptor and the connections below use it
    // until they are gone.
    asio::io_context io{1};
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    tcp::acceptor acceptor{io};
    std::thread thread;
    Handlers handlers;
    Limits limits;
    std::unordered_map<ConnectionId, std::shared_ptr<Connection>> connections;
    ConnectionId nextId = 1;
    std::atomic<uint16_t> port{0};
    bool stopping = false;

    void Accept();
    // A throwing handler is logged and the server goes on.
    template <class F>
    void Call(F&& f) {
        // Keeps handlers quiet during Stop, when the aborted connections still run through OnEnd.
        if (stopping) return;
        try {
            f();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("websocket server: a handler threw: ") + e.what());
        }
    }
};

struct WebSocketServer::Connection : detail::TextStream<Connection> {
    Connection(WebSocketServer::Impl& server, tcp::socket socket, WebSocketServer::ConnectionId id)
        : TextStream(std::move(socket)), server(server), id(id) {}

    WebSocketServer::Impl& server;
    WebSocketServer::ConnectionId id;
    bool greeted = false;  // onOpen ran, so onClose will

    void Start() {
        ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws.read_message_max(server.limits.maxMessageBytes);
        ws.async_accept([self = shared_from_this()](beast::error_code ec) {
            if (ec) return self->End(ec);
            // Set before the call, so an onOpen that throws is still paired with an onClose, while
            // a failed handshake gets neither.
            self->greeted = true;
            self->server.Call([&] {
                if (self->server.handlers.onOpen) self->server.handlers.onOpen(self->id);
            });
            self->Begin();
        });
    }

    void OnText(const std::string& text) {
        server.Call([&] {
            if (server.handlers.onMessage) server.handlers.onMessage(id, text);
        });
    }

    void OnEnd(beast::error_code) {
        Abort();
        // The map's reference goes in the next line; this one keeps the connection valid to the
        // end of the method.
        auto keep = shared_from_this();
        server.connections.erase(id);
        if (greeted)
            server.Call([&] {
                if (server.handlers.onClose) server.handlers.onClose(id);
            });
        open = false;
    }
};

void WebSocketServer::Impl::Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (acceptor.is_open() && !stopping) Accept();
            return;
        }
        // Connections still shaking hands count too. With the default limit of 256, the 257th
        // socket is closed before any handshake and its handlers never hear of it.
        if (connections.size() >= limits.maxConnections) {
            beast::error_code ignored;
            socket.close(ignored);
        } else {
            // Ids count up from 1 and are not reused while this Impl lives; after Stop they begin
            // at 1 again.
            auto connection = std::make_shared<Connection>(*this, std::move(socket), nextId++);
            connections.emplace(connection->id, connection);
            connection->Start();
        }
        Accept();
    });
}

WebSocketServer::WebSocketServer() : impl_(std::make_unique<Impl>()) {}

WebSocketServer::~WebSocketServer() { Stop(); }

bool WebSocketServer::Start(const std::string& address, uint16_t port, Handlers handlers, std::string& error,
                            Limits limits) {
    if (impl_->thread.joinable()) {
        error = "already serving";
        return false;
    }
    beast::error_code ec;
    auto ip = asio::ip::make_address(address, ec);
    if (ec) {
        error = "not an address: " + address;
        return false;
    }
    tcp::endpoint endpoint(ip, port);
    auto& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Each call overwrites ec, so the chain stops at the first failure to keep its reason for the
    // message below.
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message();
        beast::error_code ignored;
        // An acceptor left open would make the next Start fail at open().
        acceptor.close(ignored);
        return false;
    }
    // Read back from the socket, since a request for port 0 learns its real number only after the
    // bind.
    impl_->port = acceptor.local_endpoint().port();
    // Handlers and limits are set before the thread starts, which is why it can read them without
    // a lock.
    impl_->handlers = std::move(handlers);
    impl_->limits = limits;
    impl_->Accept();
    impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
    return true;
}

uint16_t WebSocketServer::port() const { return impl_->port; }

void WebSocketServer::Send(ConnectionId id, std::string text) {
    // Posting also holds for calls made inside a handler: the text is queued after that handler
    // returns, so a Send from onOpen finds the stream already begun.
    asio::post(impl_->io, [impl = impl_.get(), id, text = std::move(text)]() mutable {
        if (auto it = impl->connections.find(id); it != impl->connections.end()) it->second->Enqueue(std::move(text));
    });
}

void WebSocketServer::Close(ConnectionId id) {
    asio::post(impl_->io, [impl = impl_.get(), id] {
        if (auto it = impl->connections.find(id); it != impl->connections.end()) it->second->CloseWhenSent();
    });
}

// Call it from outside the handlers: it joins the thread they run on.
void WebSocketServer::Stop() {
    if (!impl_->thread.joinable()) return;
    asio::post(impl_->io, [impl = impl_.get()] {
        impl->stopping = true;
        beast::error_code ignored;
        impl->acceptor.close(ignored);
        auto open = impl->connections;
        for (auto& [id, connection] : open) connection->Abort();
    });
    // With the guard gone, run() returns once no operations are left, so the aborted ones still
    // get their completions.
    impl_->work.reset();
    impl_->thread.join();
    impl_ = std::make_unique<Impl>();  // a stopped context does not run again; Start may make a new one
}

}  // namespace engine::net
