/*
 * Runs a small SMTP server: Start prepares the folder, the TLS context and the listening socket,
 * then an acceptor thread gives each connection its own Session thread. A Session reads lines,
 * answers commands and moves from greeting through TLS and login to an envelope and its message,
 * which WriteMessage stores. Session state stays on its own thread; the flags and counters shared
 * with the server are atomic, and the list of sessions has a mutex. Descriptors belong to
 * MailStandIn, which closes each one only after joining the thread that uses it.
 */
#include "services/mail/standin.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <vector>

#include "services/common/secrets.h"

namespace mail {

namespace {

constexpr size_t kMaxLine = 1000;
constexpr size_t kMaxMessage = 1024 * 1024;
constexpr size_t kMaxRecipients = 10;
constexpr size_t kMaxSessions = 16;
constexpr int kMaxAuthFailures = 3;

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::optional<std::string> Base64Decode(const std::string& text) {
    // Base64 comes in groups of four. Empty text is refused too, so an empty user name or password
    // in AUTH LOGIN counts as malformed.
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are cut off here: "QQ=="
    // decodes to 3 bytes, 2 of them padding, which leaves "A".
    size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

// The address of "<addr>" after a command's colon, or nullopt.
std::optional<std::string> PathOf(const std::string& argument) {
    size_t open = argument.find('<');
    size_t close = argument.find('>', open);
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    std::string address = argument.substr(open + 1, close - open - 1);
    // Spaces, control characters and DEL are refused. An empty path "<>" passes and gives an empty
    // address, which RcptTo then refuses because it has no "@".
    for (unsigned char c : address)
        if (c < 0x21 || c == 0x7F) return std::nullopt;
    return address;
}

// The prefix must be given in lower case, as only the line is lowered. A line shorter than the
// prefix simply does not match.
bool HasPrefix(const std::string& line, const char* prefix) { return Lower(line.substr(0, std::strlen(prefix))) == prefix; }

}  // namespace

// One client's conversation, used by a single thread. It owns its SSL object but not the
// descriptor, which the server needs for its own shutdown and close.
class MailStandIn::Session {
public:
    Session(MailStandIn& server, int fd) : server_(server), fd_(fd) {}
    ~Session() {
        // SSL_set_fd does not hand over the descriptor, so this leaves the socket open.
        if (ssl_) SSL_free(ssl_);
    }

    // Ends when a command asks for it, a read fails or the server is stopping. The flag is looked
    // at only between lines; a read already waiting is woken by the shutdown in Stop.
    void Run() {
        if (!Send("220 localhost ESMTP trio mail stand-in")) return;
        std::string line;
        while (!server_.stopping_ && ReadLine(line)) {
            if (!Command(line)) return;
        }
    }

private:
    // The result says whether the session goes on, not whether the command worked: an error reply
    // that was sent still gives true.
    bool Command(const std::string& line) {
        std::string verb = Lower(line.substr(0, line.find(' ')));
        // "AUTH PLAIN abc" gives the verb "auth" and the argument "PLAIN abc"; a bare "QUIT" gives
        // an empty argument.
        std::string argument = line.size() > verb.size() ? line.substr(verb.size() + 1) : std::string();
        if (verb == "ehlo") return Ehlo();
        if (verb == "helo") {
            greeted_ = true;
            ResetEnvelope();
            return Send("250 localhost");
        }
        if (verb == "starttls") return StartTls();
        if (verb == "auth") return Auth(argument);
        // MAIL and RCPT get the whole line because the prefix they check, such as "mail from:",
        // contains the space that ended the verb.
        if (verb == "mail") return MailFrom(line);
        if (verb == "rcpt") return RcptTo(line);
        if (verb == "data") return Data();
        if (verb == "rset") {
            ResetEnvelope();
            return Send("250 2.0.0 Ok");
        }
        if (verb == "noop") return Send("250 2.0.0 Ok");
        if (verb == "quit") {
            Send("221 2.0.0 Bye");
            return false;
        }
        return Send("502 5.5.2 Error: command not recognized");
    }

    // In a reply of several lines, a hyphen after the code means more follow and a space marks the
    // last. AUTH is offered only over TLS and STARTTLS only before it, matching what the two
    // commands accept.
    bool Ehlo() {
        greeted_ = true;
        ResetEnvelope();
        std::string reply = "250-localhost\r\n250-SIZE " + std::to_string(kMaxMessage) + "\r\n250-8BITMIME\r\n";
        reply += ssl_ ? "250-AUTH PLAIN LOGIN\r\n" : "250-STARTTLS\r\n";
        return Send(reply + "250 ENHANCEDSTATUSCODES");
    }

    bool StartTls() {
        if (ssl_) return Send("503 5.5.1 Error: TLS already active");
        // This reply must go out before ssl_ is set, since Send and ReadLine switch to TLS as soon
        // as it is.
        if (!Send("220 2.0.0 Ready to start TLS")) return false;
        // Whatever the client sent ahead in the clear is not taken as coming over TLS.
        buffer_.clear();
        ssl_ = SSL_new(server_.tls_);
        if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1 || SSL_accept(ssl_) != 1) return false;
        // What was said in the clear is forgotten, so the client must greet again before AUTH. A
        // failed handshake ends the session with no reply, as neither side could read one.
        greeted_ = false;
        ResetEnvelope();
        return true;
    }

    // Takes the credentials either on the command line or through challenges. Refused and
    // cancelled attempts leave the session open; only a lost connection or too many wrong logins
    // end it.
    bool Auth(const std::string& argument) {
        if (!ssl_) return Send("538 5.7.11 Encryption required for requested authentication mechanism");
        if (!greeted_) return Send("503 5.5.1 Error: send EHLO first");
        if (authenticated_) return Send("503 5.5.1 Error: already authenticated");
        std::string mechanism = Lower(argument.substr(0, argument.find(' ')));
        std::string initial = argument.size() > mechanism.size() ? argument.substr(mechanism.size() + 1) : std::string();
        std::string user, password;
        if (mechanism == "plain") {
            if (initial.empty() && !Challenge("", initial)) return false;
            if (initial == "*") return Send("501 5.7.0 Authentication cancelled");
            std::optional<std::string> decoded = Base64Decode(initial);
            // PLAIN carries three parts split by zero bytes, and the first is ignored. For
            // "\0bob\0pw" the zeros are at 0 and 4, giving the user "bob" and the password "pw".
            // Bad base64 or a missing zero leaves second at npos, which is answered as malformed.
            size_t first = decoded ? decoded->find('\0') : std::string::npos;
            size_t second = first == std::string::npos ? first : decoded->find('\0', first + 1);
            if (second == std::string::npos) return Send("501 5.5.2 Error: malformed authentication");
            user = decoded->substr(first + 1, second - first - 1);
            password = decoded->substr(second + 1);
        } else if (mechanism == "login") {
            std::string userText = initial, passwordText;
            // The client may send the user name with the command, which saves one challenge; the
            // password is always asked for.
            if (userText.empty() && !Challenge("VXNlcm5hbWU6", userText)) return false;
            if (userText == "*") return Send("501 5.7.0 Authentication cancelled");
            if (!Challenge("UGFzc3dvcmQ6", passwordText)) return false;
            if (passwordText == "*") return Send("501 5.7.0 Authentication cancelled");
            std::optional<std::string> u = Base64Decode(userText), p = Base64Decode(passwordText);
            if (!u || !p) return Send("501 5.5.2 Error: malformed authentication");
            user = *u;
            password = *p;
        } else {
            return Send("504 5.5.4 Unrecognized authentication type");
        }
        // Both comparisons are made before either result is used, and the reply does not tell
        // which one failed. Case is ignored for the user name but counts in the password.
        bool userOk = services::SameSecret(Lower(user), Lower(server_.config_.user));
        bool passwordOk = services::SameSecret(password, server_.config_.password);
        if (!userOk || !passwordOk) {
            // The count lasts for the whole connection: the first two wrong logins get 535, the
            // third gets 421 and ends the session. Malformed or cancelled attempts do not add to
            // it.
            if (++authFailures_ >= kMaxAuthFailures) {
                Send("421 4.7.0 Too many failed authentications");
                return false;
            }
            return Send("535 5.7.8 Authentication credentials invalid");
        }
        authenticated_ = true;
        return Send("235 2.7.0 Authentication successful");
    }

    // False means the connection failed. What the client answered, including "*" to cancel, is for
    // the caller to judge.
    bool Challenge(const char* prompt, std::string& answer) {
        return Send(std::string("334 ") + prompt) && ReadLine(answer);
    }

    bool MailFrom(const std::string& line) {
        if (!HasPrefix(line, "mail from:")) return Send("501 5.5.4 Syntax: MAIL FROM:<address>");
        if (!authenticated_) return Send("530 5.7.0 Authentication required");
        // A set from_ marks an open envelope. It stays open until a greeting, RSET, STARTTLS or
        // the end of DATA clears it.
        if (from_) return Send("503 5.5.1 Error: nested MAIL command");
        // 10 is the length of "mail from:". Parameters after the closing bracket, such as a size,
        // are ignored.
        std::optional<std::string> address = PathOf(line.substr(10));
        if (!address) return Send("501 5.1.7 Bad sender address syntax");
        if (Lower(*address) != Lower(server_.config_.user))
            return Send("553 5.7.1 Sender address rejected: not owned by user");
        from_ = *address;
        return Send("250 2.1.0 Ok");
    }

    bool RcptTo(const std::string& line) {
        if (!HasPrefix(line, "rcpt to:")) return Send("501 5.5.4 Syntax: RCPT TO:<address>");
        // An open envelope also proves the login, because MailFrom sets from_ only after
        // authentication.
        if (!from_) return Send("503 5.5.1 Error: need MAIL command");
        // An eleventh recipient is refused while the ten before it stay valid, so the client can
        // still go on to DATA.
        if (recipients_ >= kMaxRecipients) return Send("452 4.5.3 Error: too many recipients");
        std::optional<std::string> address = PathOf(line.substr(8));
        if (!address || address->find('@') == std::string::npos) return Send("501 5.1.3 Bad recipient address syntax");
        // Only the number is kept, not the addresses; the same address given twice counts twice.
        ++recipients_;
        return Send("250 2.1.5 Ok");
    }

    // Reads the message up to a line with a single dot. A connection lost before that line leaves
    // nothing written.
    bool Data() {
        if (recipients_ == 0) return Send("503 5.5.1 Error: need RCPT command");
        if (!Send("354 End data with <CR><LF>.<CR><LF>")) return false;
        std::string message, line;
        bool tooLarge = false;
        while (true) {
            if (!ReadLine(line)) return false;
            if (line == ".") break;
            // The sender doubles a dot at the start of a line so that it is not taken for the end;
            // the extra one is removed here, turning "..x" into ".x".
            if (line.starts_with('.')) line.erase(0, 1);
            // The 2 is for the CRLF put back on each line. An oversized message is still read to
            // its final dot, or the rest of its lines would be run as commands.
            if (message.size() + line.size() + 2 > kMaxMessage) tooLarge = true;
            if (!tooLarge) message += line + "\r\n";
        }
        // The envelope is used up whatever the outcome, so another try needs a new MAIL FROM. The
        // login remains.
        ResetEnvelope();
        if (tooLarge) return Send("552 5.3.4 Message size exceeds fixed limit");
        if (server_.refusing_) return Send("554 5.7.1 Message refused");
        std::string name = server_.WriteMessage(message);
        if (name.empty()) return Send("451 4.3.0 Error: the message could not be kept");
        return Send("250 2.0.0 Ok: queued as " + name);
    }

    // Clears only the envelope; the greeting, the login and the count of failed logins are kept.
    void ResetEnvelope() {
        from_.reset();
        recipients_ = 0;
    }

    // One line without its line end; false when the peer is gone, idle too long, or sent too long a line.
    bool ReadLine(std::string& line) {
        while (true) {
            size_t end = buffer_.find('\n');
            // A line of 1000 bytes plus its CR puts the newline at index 1001, which is the last
            // one allowed. The same limit on text with no newline yet keeps the buffer from
            // growing without end.
            if ((end == std::string::npos ? buffer_.size() : end) > kMaxLine + 1) {
                Send("500 5.5.2 Error: line too long");
                return false;
            }
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                // A line that ends in a bare LF is taken as well.
                if (line.ends_with('\r')) line.pop_back();
                // What follows the line stays in the buffer, so commands sent together in one
                // packet are answered one by one.
                buffer_.erase(0, end + 1);
                return true;
            }
            char chunk[4096];
            int n = ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : static_cast<int>(::recv(fd_, chunk, sizeof chunk, 0));
            // 0 means the peer closed; a negative value is an error or the receive timeout set in
            // Accept. Each of them ends the session.
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    // Adds the final CRLF, so callers pass the reply without one. The loop is there because a
    // socket may take only part of the text at a time.
    bool Send(const std::string& reply) {
        std::string text = reply + "\r\n";
        size_t sent = 0;
        while (sent < text.size()) {
            int n = ssl_ ? SSL_write(ssl_, text.data() + sent, static_cast<int>(text.size() - sent))
                         : static_cast<int>(::send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL));
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    MailStandIn& server_;
    int fd_;
    SSL* ssl_ = nullptr;
    std::string buffer_;
    bool greeted_ = false;
    bool authenticated_ = false;
    int authFailures_ = 0;
    std::optional<std::string> from_;
    size_t recipients_ = 0;
};

// The steps go from what needs no cleanup to what does, with the thread last. On an early return
// the destructor frees what was already made, and Stop copes with a missing thread or listener.
std::unique_ptr<MailStandIn> MailStandIn::Start(StandInConfig config, std::string& error) {
    // A peer that hangs up mid-reply must not end the process: OpenSSL writes through write(2).
    std::signal(SIGPIPE, SIG_IGN);
    // Filled in before the config is stored, so that Share and the login check use the same
    // password.
    if (config.password.empty()) config.password = services::RandomHex(16);
    std::error_code ec;
    std::filesystem::create_directories(config.folder, ec);
    if (ec || !std::filesystem::is_directory(config.folder)) {
        error = "cannot make the mail folder " + config.folder.string();
        return nullptr;
    }
    std::unique_ptr<MailStandIn> standIn(new MailStandIn(std::move(config)));
    if (!services::MakeSelfSignedCertificate(standIn->certificate_)) {
        error = "cannot make the mail stand-in's certificate";
        return nullptr;
    }
    standIn->tls_ = SSL_CTX_new(TLS_server_method());
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    // The chain stops at the first failure. The context holds its own references to the
    // certificate and key, so both are released below either way; freeing null does nothing.
    bool ok = standIn->tls_ && services::ReadCertificate(standIn->certificate_, cert, key) &&
              SSL_CTX_set_min_proto_version(standIn->tls_, TLS1_2_VERSION) == 1 &&
              SSL_CTX_use_certificate(standIn->tls_, cert) == 1 && SSL_CTX_use_PrivateKey(standIn->tls_, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) {
        error = "cannot set up TLS for the mail stand-in";
        return nullptr;
    }

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
    addrinfo* found = nullptr;
    std::string port = std::to_string(standIn->config_.port);
    if (getaddrinfo(standIn->config_.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
        error = "the mail stand-in's host must be a numeric address: " + standIn->config_.host;
        return nullptr;
    }
    int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    // Lets a restart take the same port while old connections on it are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ok = fd >= 0 && ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, 16) == 0;
    freeaddrinfo(found);
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    // With port 0 the system picks the port at bind, so the real number has to be asked for.
    if (ok) ok = getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size) == 0;
    if (!ok) {
        if (fd >= 0) ::close(fd);
        error = "cannot listen on " + standIn->config_.host + ":" + port;
        return nullptr;
    }
    standIn->listener_ = fd;
    standIn->port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                                       : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    // Started last because Accept uses the listener and TLS context at once. The captured pointer
    // stays valid when the unique_ptr is moved to the caller, since the object itself does not
    // move.
    standIn->acceptor_ = std::thread([s = standIn.get()] { s->Accept(); });
    return standIn;
}

MailStandIn::~MailStandIn() {
    // Sessions make their SSL objects from tls_, so they must all have ended before it is freed.
    Stop();
    if (tls_) SSL_CTX_free(tls_);
}

void MailStandIn::Accept() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The wait is at most 200 ms, so the loop notices stopping_ soon even when nobody
        // connects.
        if (::poll(&waiting, 1, 200) <= 0) continue;
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(sessionsMutex_);
        // Finished sessions are cleared here, when the next connection arrives, and before the
        // limit is checked so that they do not take up places. The join is short, as done is the
        // last thing a session thread sets.
        for (auto it = sessions_.begin(); it != sessions_.end();) {
            if (!it->done) {
                ++it;
                continue;
            }
            it->thread.join();
            ::close(it->fd);
            it = sessions_.erase(it);
        }
        if (sessions_.size() >= kMaxSessions) {
            static constexpr char kBusy[] = "421 4.7.0 Too many connections\r\n";
            ::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL);
            ::close(fd);
            continue;
        }
        // The timeout applies to each single receive or send, so it measures silence and not the
        // length of the session.
        timeval idle{config_.idleSeconds, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &idle, sizeof idle);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &idle, sizeof idle);
        // A std::list keeps its elements in place, so the thread's reference stays valid while
        // others are added or erased. The descriptor is set before the thread starts to read it.
        Running& running = sessions_.emplace_back();
        running.fd = fd;
        running.thread = std::thread([this, &running] {
            // The Session is a temporary, so its SSL object is freed by the end of this statement,
            // before the socket is shut down.
            Session(*this, running.fd).Run();
            // The peer learns at once that the session is over; the descriptor is closed by its owner.
            ::shutdown(running.fd, SHUT_RDWR);
            // This must come last: once it is set, Accept may join the thread, close the
            // descriptor and erase the entry.
            running.done = true;
        });
    }
}

void MailStandIn::Stop() {
    // Only the first call does the work, so an explicit Stop followed by the destructor is fine.
    if (stopping_.exchange(true)) return;
    // The acceptor ends first, so no session can be added below and nothing polls the listener
    // once it is closed.
    if (acceptor_.joinable()) acceptor_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    std::lock_guard lock(sessionsMutex_);
    // All sockets are shut down before the first join, so sessions blocked in a read or write wake
    // together instead of running out their timeouts. Holding the mutex during the joins cannot
    // deadlock, as session threads do not take it.
    for (Running& running : sessions_) ::shutdown(running.fd, SHUT_RDWR);
    for (Running& running : sessions_) {
        running.thread.join();
        ::close(running.fd);
    }
    sessions_.clear();
}

std::string MailStandIn::Url() const {
    std::string host = config_.host.find(':') != std::string::npos ? "[" + config_.host + "]" : config_.host;
    // Uses the bound port, which differs from the configured one when that is 0.
    return "smtp://" + host + ":" + std::to_string(port_);
}

void MailStandIn::Share(std::map<std::string, std::string>& values) const {
    values["mail.user"] = config_.user;
    values["mail.password"] = config_.password;
    values["mail.certificate"] = certificate_.certificatePem;
}

// Runs on session threads, possibly several at once. Returns the file name, or an empty string
// when the message was not stored.
std::string MailStandIn::WriteMessage(const std::string& message) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    // The counter keeps names apart within one millisecond, as in "1700000000000-3.eml". It also
    // rises for failed writes, so it can run ahead of accepted_.
    std::string name = std::to_string(ms.count()) + "-" + std::to_string(++written_) + ".eml";
    std::filesystem::path file = config_.folder / name, partial = config_.folder / (name + ".part");
    {
        std::ofstream out(partial, std::ios::binary);
        out << message;
        // The flush brings out write errors, such as a full disk, before the file gets its final
        // name.
        if (!out.flush()) return {};
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return {};
    }
    ++accepted_;
    return name;
}

std::unique_ptr<services::StandIn> MakeMailStandIn(const services::StandInContext& context, std::string& error) {
    const std::string section = "standins.mail";
    StandInConfig config;
    config.host = context.host;
    config.port = context.port;
    config.folder = context.dataDir / "standin-mail";
    // A password still empty after these reads is replaced by a random one in Start.
    context.settings.Read(section, "user", config.user);
    context.settings.Read(section, "password", config.password);
    return MailStandIn::Start(std::move(config), error);
}

}  // namespace mail
