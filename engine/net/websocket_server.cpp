#include "engine/net/websocket_server.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <deque>
#include <exception>
#include <thread>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct WebSocketServer::Impl {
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
        if (stopping) return;
        try {
            f();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("websocket server: a handler threw: ") + e.what());
        }
    }
};

struct WebSocketServer::Connection : std::enable_shared_from_this<Connection> {
    Connection(WebSocketServer::Impl& server, tcp::socket socket, WebSocketServer::ConnectionId id)
        : server(server), ws(std::move(socket)), id(id) {}

    WebSocketServer::Impl& server;
    websocket::stream<beast::tcp_stream> ws;
    WebSocketServer::ConnectionId id;
    beast::flat_buffer buffer;
    std::deque<std::string> outbox;
    bool open = false, writing = false, closing = false, finished = false;

    void Start() {
        ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws.read_message_max(server.limits.maxMessageBytes);
        ws.async_accept([self = shared_from_this()](beast::error_code ec) {
            if (ec) return self->Finish();
            self->open = true;
            self->server.Call([&] {
                if (self->server.handlers.onOpen) self->server.handlers.onOpen(self->id);
            });
            self->Read();
            self->Flush();
        });
    }

    void Read() {
        ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->Finish();
            std::string text = beast::buffers_to_string(self->buffer.data());
            self->buffer.consume(self->buffer.size());
            if (self->ws.got_text())
                self->server.Call([&] {
                    if (self->server.handlers.onMessage) self->server.handlers.onMessage(self->id, text);
                });
            if (!self->finished) self->Read();
        });
    }

    void Enqueue(std::string text) {
        if (finished || closing) return;
        outbox.push_back(std::move(text));
        Flush();
    }

    void Flush() {
        if (!open || writing || finished) return;
        if (outbox.empty()) {
            if (closing) {
                writing = true;
                ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
                    self->Finish();
                });
            }
            return;
        }
        writing = true;
        ws.text(true);
        ws.async_write(asio::buffer(outbox.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
            self->writing = false;
            if (ec) return self->Finish();
            self->outbox.pop_front();
            self->Flush();
        });
    }

    void Abort() {
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().close(ignored);
    }

    void Finish() {
        if (finished) return;
        finished = true;
        Abort();
        auto keep = shared_from_this();
        server.connections.erase(id);
        if (open)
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
        if (connections.size() >= limits.maxConnections) {
            beast::error_code ignored;
            socket.close(ignored);
        } else {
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
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message();
        beast::error_code ignored;
        acceptor.close(ignored);
        return false;
    }
    impl_->port = acceptor.local_endpoint().port();
    impl_->handlers = std::move(handlers);
    impl_->limits = limits;
    impl_->Accept();
    impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
    return true;
}

uint16_t WebSocketServer::port() const { return impl_->port; }

void WebSocketServer::Send(ConnectionId id, std::string text) {
    asio::post(impl_->io, [impl = impl_.get(), id, text = std::move(text)]() mutable {
        if (auto it = impl->connections.find(id); it != impl->connections.end()) it->second->Enqueue(std::move(text));
    });
}

void WebSocketServer::Close(ConnectionId id) {
    asio::post(impl_->io, [impl = impl_.get(), id] {
        if (auto it = impl->connections.find(id); it != impl->connections.end()) {
            it->second->closing = true;
            it->second->Flush();
        }
    });
}

void WebSocketServer::Stop() {
    if (!impl_->thread.joinable()) return;
    asio::post(impl_->io, [impl = impl_.get()] {
        impl->stopping = true;
        beast::error_code ignored;
        impl->acceptor.close(ignored);
        auto open = impl->connections;
        for (auto& [id, connection] : open) connection->Abort();
    });
    impl_->work.reset();
    impl_->thread.join();
    impl_ = std::make_unique<Impl>();  // a stopped context does not run again; Start may make a new one
}

}  // namespace engine::net
