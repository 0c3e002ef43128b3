/*
 * Makes a certificate for the host, hands it to an HTTPS server, adds the caller's routes, binds
 * the port and only then listens on a thread of its own. Each failure returns early with a reason,
 * and the half-built host is torn down by its destructor. The thread borrows the server by raw
 * pointer, so Stop joins it before the server goes away.
 */
#include "services/common/tls_host.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>

#include "services/common/self_signed_certificate.h"

namespace services {

std::unique_ptr<TlsHost> TlsHost::Start(const std::string& host, int port,
                                        const std::function<void(httplib::Server&)>& addRoutes, std::string& error) {
    SelfSignedCertificate made;
    X509* certificate = nullptr;
    EVP_PKEY* key = nullptr;
    if (!MakeSelfSignedCertificate(made, host) || !ReadCertificate(made, certificate, key)) {
        error = "cannot make a certificate for " + host;
        return nullptr;
    }
    std::unique_ptr<TlsHost> tls(new TlsHost());
    // The server keeps its own references to the two.
    tls->server_ = std::make_unique<httplib::SSLServer>(certificate, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (!tls->server_->is_valid()) {
        error = "cannot set up TLS";
        return nullptr;
    }
    tls->certificatePem_ = made.certificatePem;
    tls->server_->set_read_timeout(10, 0);
    tls->server_->set_keep_alive_timeout(1);
    addRoutes(*tls->server_);
    tls->host_ = host;
    // Port 0 takes any free port and keeps the number the system gave; a fixed port that cannot be
    // bound becomes -1, which the check below refuses.
    tls->port_ = port == 0 ? tls->server_->bind_to_any_port(host) : (tls->server_->bind_to_port(host, port) ? port : -1);
    if (tls->port_ <= 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port);
        return nullptr;
    }
    // Start returns only once the server reports that it is running, so a caller can connect, or
    // stop it, straight away.
    tls->thread_ = std::thread([server = tls->server_.get()] { server->listen_after_bind(); });
    while (!tls->server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return tls;
}

TlsHost::~TlsHost() { Stop(); }

void TlsHost::Stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string TlsHost::Url() const {
    std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    return "https://" + host + ":" + std::to_string(port_);
}

}  // namespace services
