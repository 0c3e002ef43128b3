// Sends one message by SMTP submission with libcurl: STARTTLS is required (a server that does not
// offer it is refused), the server's certificate and host name are checked, then AUTH with the
// account and the message goes out. Blocking: for a server's own threads, never the game's.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace mail {

struct SmtpSettings {
    std::string url;        // "smtp://host:587"
    std::string user;       // the account
    std::string password;
    std::string trustedCertificates;  // PEM to trust in place of the system's (a stand-in's own); empty: the system's
    std::chrono::milliseconds timeout{20000};
};

struct Envelope {
    std::string from;
    std::vector<std::string> to;
};

struct SmtpOutcome {
    bool sent = false;
    std::string error;  // why not; names no password
};

// `message` is the whole message, headers and body, with CRLF line ends.
SmtpOutcome Submit(const SmtpSettings& settings, const Envelope& envelope, const std::string& message);

}  // namespace mail
