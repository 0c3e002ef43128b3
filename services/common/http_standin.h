// The base of the stand-ins that speak HTTP: a cpp-httplib server listening on its own thread.
// A subclass adds its routes to server() in its constructor, then calls Listen.
#pragma once

#include <httplib.h>

#include <string>
#include <thread>

#include "services/common/standin.h"

namespace services {

class HttpStandIn : public StandIn {
public:
    ~HttpStandIn() override;
    void Stop() override;
    std::string Url() const override;
    int port() const { return port_; }

    // Largest request body accepted; a larger one is refused before it is read.
    static constexpr size_t kMaxBody = 1024 * 1024;
    static constexpr size_t kThreads = 32;

protected:
    HttpStandIn();
    httplib::Server& server() { return server_; }
    // Binds host:port (0: any free port) and starts serving; false with the reason.
    bool Listen(const std::string& host, int port, std::string& error);

private:
    httplib::Server server_;
    std::thread thread_;
    std::string host_;
    int port_ = 0;
};

}  // namespace services
