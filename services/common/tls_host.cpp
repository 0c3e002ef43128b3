#include "services/common/tls_host.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>

namespace services {

namespace {

struct Certificate {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    ~Certificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

bool AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) return false;
    bool ok = X509_add_ext(cert, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return ok;
}

bool Make(Certificate& c, const std::string& host) {
    c.key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    c.cert = X509_new();
    if (!c.key || !c.cert) return false;
    X509_set_version(c.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c.cert), static_cast<long>(std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff));
    X509_gmtime_adj(X509_getm_notBefore(c.cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c.cert), 365L * 24 * 3600);
    X509_set_pubkey(c.cert, c.key);
    X509_NAME* name = X509_get_subject_name(c.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host.c_str()), -1, -1, 0);
    X509_set_issuer_name(c.cert, name);
    std::string names = "IP:127.0.0.1,DNS:localhost";
    if (host != "127.0.0.1" && host != "localhost") names += (host.find_first_not_of("0123456789.:") == std::string::npos ? ",IP:" : ",DNS:") + host;
    return AddExtension(c.cert, NID_subject_alt_name, names.c_str()) &&
           AddExtension(c.cert, NID_basic_constraints, "critical,CA:TRUE") &&
           X509_sign(c.cert, c.key, EVP_sha256()) > 0;
}

std::string Pem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

}  // namespace

std::unique_ptr<TlsHost> TlsHost::Start(const std::string& host, int port,
                                        const std::function<void(httplib::Server&)>& addRoutes, std::string& error) {
    Certificate certificate;
    if (!Make(certificate, host)) {
        error = "cannot make a certificate for " + host;
        return nullptr;
    }
    std::unique_ptr<TlsHost> tls(new TlsHost());
    tls->server_ = std::make_unique<httplib::SSLServer>(certificate.cert, certificate.key);
    if (!tls->server_->is_valid()) {
        error = "cannot set up TLS";
        return nullptr;
    }
    tls->certificatePem_ = Pem(certificate.cert);
    tls->server_->set_read_timeout(10, 0);
    tls->server_->set_keep_alive_timeout(1);
    addRoutes(*tls->server_);
    tls->host_ = host;
    tls->port_ = port == 0 ? tls->server_->bind_to_any_port(host) : (tls->server_->bind_to_port(host, port) ? port : -1);
    if (tls->port_ <= 0) {
        error = "cannot listen on " + host + ":" + std::to_string(port);
        return nullptr;
    }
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
