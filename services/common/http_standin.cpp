#include "services/common/http_standin.h"

#include <chrono>

namespace services {

HttpStandIn::HttpStandIn() {
    server_.set_payload_max_length(kMaxBody);
    server_.set_read_timeout(10, 0);
    server_.set_write_timeout(10, 0);
    server_.set_keep_alive_max_count(1000);
    // An idle connection holds a server thread, and Stop waits for it: keep that short.
    server_.set_keep_alive_timeout(1);
    // Answers go out in pieces; without this each call waits out a delayed acknowledgement.
    server_.set_tcp_nodelay(true);
    // A thread per open connection: enough for several app windows and the tests' bursts.
    server_.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    // A fault in a handler answers this one request and never takes the server down.
    server_.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content(R"({"code":500,"status":"InternalServerError","error":"InternalError","errorCode":1,)"
                        R"("errorMessage":"the server failed on this request"})",
                        "application/json");
    });
}

HttpStandIn::~HttpStandIn() { Stop(); }

bool HttpStandIn::Listen(const std::string& host, int port, std::string& error) {
    host_ = host;
    port_ = port == 0 ? server_.bind_to_any_port(host) : (server_.bind_to_port(host, port) ? port : -1);
    if (port_ <= 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port);
        port_ = 0;
        return false;
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only reaches a server that has entered its accept loop.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void HttpStandIn::Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

std::string HttpStandIn::Url() const {
    std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    return "http://" + host + ":" + std::to_string(port_);
}

}  // namespace services
