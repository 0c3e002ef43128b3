#include "engine/net/websocket_io.h"

#include <boost/asio/executor_work_guard.hpp>

#include <thread>

namespace engine::net::detail {

namespace {

// The context is never freed: sockets of clients that outlive the thread (static owners) still
// close through it at exit.
struct ClientThread {
    boost::asio::io_context* io = new boost::asio::io_context(1);
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work = boost::asio::make_work_guard(*io);
    std::thread thread{[this] { io->run(); }};

    ~ClientThread() {
        work.reset();
        io->stop();
        if (thread.joinable()) thread.join();
    }
};

}  // namespace

boost::asio::io_context& ClientIo() {
    static ClientThread clients;
    return *clients.io;
}

}  // namespace engine::net::detail
