// What a client session and a server connection share: one WebSocket text stream with its read loop
// and its queue of writes (one write at a time, then a normal close after what was queued). Derived,
// made with std::make_shared, supplies OnText(std::string) for each text message and OnEnd(error)
// once when the stream ends; both run on the stream's io thread. Internal to engine/net.
#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <memory>
#include <string>
#include <utility>

namespace engine::net::detail {

template <class Derived>
struct TextStream : std::enable_shared_from_this<Derived> {
    template <class... A>
    explicit TextStream(A&&... args) : ws(std::forward<A>(args)...) {}

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws;
    boost::beast::flat_buffer buffer;
    std::deque<std::string> outbox;
    bool open = false, writing = false, closing = false, closeSent = false, finished = false;

    // After the handshake: reads, and sends what was queued meanwhile.
    void Begin() {
        open = true;
        Read();
        Flush();
    }

    void Enqueue(std::string text) {
        if (finished || closing) return;
        outbox.push_back(std::move(text));
        Flush();
    }

    // A normal close, once the queued messages are out.
    void CloseWhenSent() {
        closing = true;
        Flush();
    }

    void Abort() {
        boost::beast::error_code ignored;
        boost::beast::get_lowest_layer(ws).socket().close(ignored);
    }

    void End(boost::beast::error_code ec) {
        if (finished) return;
        finished = true;
        outbox.clear();
        static_cast<Derived&>(*this).OnEnd(ec);
    }

    void Read() {
        ws.async_read(buffer, [self = this->shared_from_this()](boost::beast::error_code ec, size_t) {
            if (ec) return self->End(ec);
            if (self->ws.got_text()) self->OnText(boost::beast::buffers_to_string(self->buffer.data()));
            self->buffer.consume(self->buffer.size());
            if (!self->finished) self->Read();
        });
    }

    void Flush() {
        if (!open || writing || finished) return;
        if (outbox.empty()) {
            if (closing && !closeSent) {
                closeSent = true;
                ws.async_close(boost::beast::websocket::close_code::normal,
                               [self = this->shared_from_this()](boost::beast::error_code ec) {
                                   self->End(ec ? ec : boost::beast::websocket::error::closed);
                               });
            }
            return;
        }
        writing = true;
        ws.text(true);
        ws.async_write(boost::asio::buffer(outbox.front()),
                       [self = this->shared_from_this()](boost::beast::error_code ec, size_t) {
                           self->writing = false;
                           if (ec) return self->End(ec);
                           self->outbox.pop_front();
                           self->Flush();
                       });
    }
};

}  // namespace engine::net::detail
