/*
 * Runs a text WebSocket client across two threads. The public calls post work to the shared io
 * thread, where a Session resolves, connects, shakes hands and then reads and writes; Notify posts
 * each event back to the main thread. The client owns the Handlers and the session holds them
 * weakly, so dropping that one pointer silences a connection whatever is still in flight.
 * `finished` lets a session end once, through Fail before the stream is up or through End after
 * it.
 */
#include "engine/net/websocket_client.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>

#include "engine/core/main_thread.h"
#include "engine/net/websocket_io.h"
#include "engine/net/websocket_stream.h"

namespace engine::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

constexpr auto kConnectTimeout = std::chrono::seconds(10);

}  // namespace

bool WebSocketUrl::Parse(const std::string& url, WebSocketUrl& out) {
    const std::string scheme = "ws://";
    if (url.compare(0, scheme.size(), scheme) != 0) return false;
    std::string rest = url.substr(scheme.size());
    size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    out.path = slash == std::string::npos ? "/" : rest.substr(slash);
    size_t colon = authority.rfind(':');
    out.host = authority.substr(0, colon);
    out.port = colon == std::string::npos ? "80" : authority.substr(colon + 1);
    if (out.host.empty() || out.port.empty() || out.port.size() > 5) return false;
    for (char c : out.port)
        if (c < '0' || c > '9') return false;
    // At most five digits get here, so stoi cannot overflow: 99999 parses and fails the range, as
    // does 0. `out` is already written by then, so ignore it after a false.
    return std::stoi(out.port) > 0 && std::stoi(out.port) < 65536;
}

// Lives on the client thread; keeps itself alive through its pending operations.
struct WebSocketClient::Session : detail::TextStream<Session> {
    Session(WebSocketUrl url, std::weak_ptr<Handlers> handlers)
        : TextStream(detail::ClientIo()), url(std::move(url)), handlers(std::move(handlers)), resolver(detail::ClientIo()) {}

    WebSocketUrl url;
    std::weak_ptr<Handlers> handlers;
    tcp::resolver resolver;

    template <class F>
    void Notify(F call) {
        MainThread::Post([handlers = handlers, call = std::move(call)] {
            // The lock keeps the handlers alive during the call, so one that calls Connect does
            // not free the function it is running in.
            if (auto h = handlers.lock()) call(*h);
        });
    }

    void Start() {
        resolver.async_resolve(url.host, url.port,
                               [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
                                   self->OnResolve(ec, results);
                               });
    }

    void OnResolve(beast::error_code ec, const tcp::resolver::results_type& results) {
        if (ec) return Fail("cannot resolve " + url.host + ": " + ec.message());
        // Close may have run Fail while this completion was already queued, and cancelling cannot
        // take that back. Without the check the session would go on to connect after reporting its
        // onClose.
        if (finished) return;
        beast::get_lowest_layer(ws).expires_after(kConnectTimeout);
        beast::get_lowest_layer(ws).async_connect(
            results, [self = shared_from_this()](beast::error_code e, const tcp::endpoint&) { self->OnConnect(e); });
    }

    void OnConnect(beast::error_code ec) {
        if (ec) return Fail("cannot connect: " + ec.message());
        if (finished) return;
        // The connect deadline would otherwise stay armed and cut off the stream; from here the
        // WebSocket layer's own timeouts apply.
        beast::get_lowest_layer(ws).expires_never();
        ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        ws.read_message_max(kMaxMessageBytes);
        ws.async_handshake(url.host + ":" + url.port, url.path,
                           [self = shared_from_this()](beast::error_code e) { self->OnHandshake(e); });
    }

    void OnHandshake(beast::error_code ec) {
        if (ec) return Fail("handshake failed: " + ec.message());
        if (finished) return;
        // Posted before Begin starts the read loop, so onOpen is queued ahead of the first
        // onMessage.
        Notify([](Handlers& h) {
            if (h.onOpen) h.onOpen();
        });
        Begin();
    }

    void OnText(std::string text) {
        Notify([text = std::move(text)](Handlers& h) {
            if (h.onMessage) h.onMessage(text);
        });
    }

    // An open stream closes after its queued text; an earlier stage is cut at once and its queue
    // is never sent. After the session has ended, Fail returns early, so a late Close brings no
    // second onClose.
    void RequestClose() {
        if (open) return CloseWhenSent();
        Abort();
        Fail("closed");
    }

    void Abort() {
        resolver.cancel();
        TextStream::Abort();
    }

    void OnEnd(beast::error_code ec) {
        open = false;
        Notify([reason = ec == websocket::error::closed ? std::string("closed") : "connection lost: " + ec.message()](
                   Handlers& h) {
            if (h.onClose) h.onClose(reason);
        });
    }

    // Ends before the stream is up, with a reason of our own.
    void Fail(const std::string& reason) {
        if (finished) return;
        finished = true;
        Notify([reason](Handlers& h) {
            if (h.onClose) h.onClose(reason);
        });
    }
};

WebSocketClient::WebSocketClient() = default;

WebSocketClient::~WebSocketClient() {
    // The wrapped handlers capture this client, so they go first: a notification already posted
    // then finds its weak pointer empty.
    handlers_.reset();
    if (session_) asio::post(detail::ClientIo(), [s = std::move(session_)] { s->Abort(); });
}

void WebSocketClient::Connect(const std::string& url, Handlers handlers) {
    // The move leaves session_ null, so Send and Close do nothing if the new address is refused
    // below.
    if (session_) asio::post(detail::ClientIo(), [s = std::move(session_)] { s->Abort(); });
    open_ = false;
    auto wrapped = std::make_shared<Handlers>();
    // open_ changes just before the caller's handler runs, so isOpen() is already true inside
    // onOpen and false inside onClose.
    wrapped->onOpen = [this, h = std::move(handlers.onOpen)] {
        open_ = true;
        if (h) h();
    };
    wrapped->onMessage = std::move(handlers.onMessage);
    wrapped->onClose = [this, h = std::move(handlers.onClose)](const std::string& reason) {
        open_ = false;
        if (h) h(reason);
    };
    handlers_ = wrapped;
    WebSocketUrl parsed;
    if (!WebSocketUrl::Parse(url, parsed)) {
        MainThread::Post([weak = std::weak_ptr<Handlers>(wrapped)] {
            if (auto h = weak.lock()) h->onClose("not a ws:// address");
        });
        return;
    }
    session_ = std::make_shared<Session>(std::move(parsed), wrapped);
    asio::post(detail::ClientIo(), [s = session_] { s->Start(); });
}

void WebSocketClient::Send(std::string text) {
    if (!session_) return;
    asio::post(detail::ClientIo(), [s = session_, text = std::move(text)]() mutable { s->Enqueue(std::move(text)); });
}

void WebSocketClient::Close() {
    if (!session_) return;
    asio::post(detail::ClientIo(), [s = session_] { s->RequestClose(); });
}

}  // namespace engine::net
