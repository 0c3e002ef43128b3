// The mail stand-in: an SMTP submission server on a loopback port. It offers STARTTLS with a
// certificate it makes at start, takes AUTH PLAIN or LOGIN only over TLS and only for its one
// account, accepts mail only from that account's address, and writes each accepted message, as
// received, to an .eml file of its own in its folder (written whole, then renamed into place).
//
//   EHLO, STARTTLS, EHLO, AUTH, MAIL FROM, RCPT TO (at most 10), DATA, RSET, NOOP, QUIT
//
// Lines are at most 1000 bytes, messages at most 1 MB, a session idle for 30 s is closed, and at most
// 16 sessions run at once.
#pragma once

#include <atomic>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "services/common/self_signed_certificate.h"
#include "services/common/standin.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace mail {

struct StandInConfig {
    std::string host = "127.0.0.1";
    int port = 0;                      // 0: any free port
    std::filesystem::path folder;      // the .eml files; created when missing
    std::string user = "operators@puzzle-trio.test";
    std::string password;              // empty: a random one for this run
    int idleSeconds = 30;
};

class MailStandIn : public services::StandIn {
public:
    // nullptr with the reason when the folder, the certificate or the port is not usable.
    static std::unique_ptr<MailStandIn> Start(StandInConfig config, std::string& error);
    ~MailStandIn() override;
    void Stop() override;
    std::string Url() const override;  // "smtp://host:port"
    // "mail.user", "mail.password" and "mail.certificate" (the PEM a client trusts to reach it).
    void Share(std::map<std::string, std::string>& values) const override;

    const std::filesystem::path& folder() const { return config_.folder; }
    const std::string& certificatePem() const { return certificate_.certificatePem; }
    // While set, every message is refused at the end of its DATA and nothing is written.
    void SetRefusing(bool refusing) { refusing_ = refusing; }
    int accepted() const { return accepted_; }

private:
    explicit MailStandIn(StandInConfig config) : config_(std::move(config)) {}
    class Session;
    void Accept();
    std::string WriteMessage(const std::string& message);

    StandInConfig config_;
    services::SelfSignedCertificate certificate_;
    SSL_CTX* tls_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> refusing_{false};
    std::atomic<int> accepted_{0};
    std::atomic<uint64_t> written_{0};
    std::mutex sessionsMutex_;
    struct Running {
        int fd;
        std::thread thread;
        std::atomic<bool> done{false};
    };
    std::list<Running> sessions_;
};

// Made from the settings' "standins.mail" section; its files go to "standin-mail" in the data folder.
std::unique_ptr<services::StandIn> MakeMailStandIn(const services::StandInContext& context, std::string& error);

}  // namespace mail
