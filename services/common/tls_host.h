// An HTTPS server on a loopback port with a certificate it makes itself at start (self-signed, for
// 127.0.0.1 and localhost), for a stand-in that must be reached over https. The certificate (public)
// is what a client trusts to reach it; the key never leaves the process.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace services {

class TlsHost {
public:
    // nullptr with the reason when no certificate could be made or the port is taken.
    static std::unique_ptr<TlsHost> Start(const std::string& host, int port,
                                          const std::function<void(httplib::Server&)>& addRoutes, std::string& error);
    ~TlsHost();
    void Stop();
    std::string Url() const;                          // "https://host:port"
    const std::string& certificatePem() const { return certificatePem_; }

private:
    TlsHost() = default;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    std::string host_;
    int port_ = 0;
    std::string certificatePem_;
};

}  // namespace services
