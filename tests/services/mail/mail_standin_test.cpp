#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "services/mail/smtp_client.h"
#include "services/mail/standin.h"
#include "tests/services/backend/backend_fixture.h"

namespace mail {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class MailTest : public ::testing::Test {
protected:
    void SetUp() override {
        StandInConfig config;
        config.folder = dir / "mail";
        config.password = "s3cret-pass";
        std::string error;
        server = MailStandIn::Start(config, error);
        ASSERT_TRUE(server) << error;
    }
    void TearDown() override {
        // The server is stopped first, so it no longer uses the folder when that is removed.
        server.reset();
        std::filesystem::remove_all(dir);
    }
    SmtpSettings Account() const {
        // The server's own certificate is passed as the trusted one; without it the TLS check
        // fails, as the "certificate not trusted" case shows.
        return {server->Url(), "operators@puzzle-trio.test", "s3cret-pass", server->certificatePem()};
    }
    size_t Files() const {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "mail")) n += entry.path().extension() == ".eml";
        return n;
    }
    // Returns the first entry the folder yields, in no defined order, so it is meaningful only
    // when exactly one message was kept. An empty folder gives an empty string.
    std::string OnlyFile() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir / "mail")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }
        return {};
    }

    std::filesystem::path dir = backend::test::FreshDir("mail");
    std::unique_ptr<MailStandIn> server;
    // The line with a leading dot matters because a lone dot ends the data in SMTP: the sender
    // doubles a leading dot and the receiver removes the extra one. The test compares the kept
    // bytes, so a dot lost or left doubled would show.
    const std::string message = "From: <operators@puzzle-trio.test>\r\nTo: <desk@puzzle-trio.test>\r\nSubject: Hi\r\n\r\n"
                                "first line\r\n.a line that starts with a dot\r\nlast line";
    const Envelope envelope{"operators@puzzle-trio.test", {"desk@puzzle-trio.test"}};
};

TEST_F(MailTest, AMessageSentOverTlsWithTheAccountIsKeptAsReceived) {
    SmtpOutcome outcome = Submit(Account(), envelope, message);
    ASSERT_TRUE(outcome.sent) << outcome.error;
    EXPECT_EQ(server->accepted(), 1);
    EXPECT_EQ(OnlyFile(), message + "\r\n");  // SMTP ends the data with a line end
}

TEST_F(MailTest, TheAccountTheSenderAndTheCertificateAreChecked) {
    struct Case {
        const char* name;
        SmtpSettings settings;
        Envelope envelope;
    };
    // Each copy of the valid settings gets a single change, so each case has one reason to fail.
    SmtpSettings wrongPassword = Account(), otherUser = Account(), untrusted = Account(), noServer = Account();
    wrongPassword.password = "guessed";
    otherUser.user = "someone@puzzle-trio.test";
    untrusted.trustedCertificates.clear();
    // Nothing normally listens on port 1, so this case fails at connecting, before any SMTP
    // exchange.
    noServer.url = "smtp://127.0.0.1:1";
    for (const Case& c : std::vector<Case>{
             {"wrong password", wrongPassword, envelope},
             {"unknown account", otherUser, envelope},
             {"sender not the account", Account(), Envelope{"ceo@puzzle-trio.test", envelope.to}},
             {"certificate not trusted", untrusted, envelope},
             {"no server", noServer, envelope},
         }) {
        SCOPED_TRACE(c.name);
        SmtpOutcome outcome = Submit(c.settings, c.envelope, message);
        EXPECT_FALSE(outcome.sent);
        EXPECT_FALSE(outcome.error.empty());
        EXPECT_THAT(outcome.error, Not(HasSubstr("s3cret-pass")));
    }
    EXPECT_EQ(Files(), 0u);
}

TEST_F(MailTest, ARefusingServerKeepsNothing) {
    server->SetRefusing(true);
    SmtpOutcome outcome = Submit(Account(), envelope, message);
    EXPECT_FALSE(outcome.sent);
    EXPECT_EQ(Files(), 0u);
    server->SetRefusing(false);
    // The same message goes through once refusing is off, which shows that the switch caused the
    // earlier failure.
    EXPECT_TRUE(Submit(Account(), envelope, message).sent);
    EXPECT_EQ(Files(), 1u);
}

// A plain-text session: the server's own answers, before TLS.
class PlainSession {
public:
    explicit PlainSession(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        // Without the five-second limit a silent server would leave Reply waiting forever.
        timeval wait{5, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~PlainSession() { close(fd_); }
    bool connected() const { return connected_; }
    // The server's whole reply (every line of a multi-line one).
    std::string Reply() {
        std::string reply;
        // One recv may bring part of a line or several lines, so bytes after the current line stay
        // in buffer_ for the next round or call. If the connection closes, fails or times out,
        // whatever has been gathered is returned.
        while (true) {
            size_t end = buffer_.find("\r\n");
            if (end == std::string::npos) {
                char chunk[1024];
                ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
                if (n <= 0) return reply + buffer_;
                buffer_.append(chunk, static_cast<size_t>(n));
                continue;
            }
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 2);
            reply += line + "\n";
            // A dash after the three-digit code announces more lines: "250-first" continues the
            // reply and "250 last" ends it. A line too short to have that position also ends it.
            if (line.size() < 4 || line[3] != '-') return reply;
        }
    }
    std::string Say(const std::string& line) {
        std::string text = line + "\r\n";
        // With MSG_NOSIGNAL, writing to a connection the server has closed gives an error instead
        // of a SIGPIPE that would end the test program.
        send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
        return Reply();
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    std::string buffer_;
};

TEST_F(MailTest, BeforeTlsThereIsNoLoginAndNoMail) {
    int port = std::stoi(server->Url().substr(server->Url().rfind(':') + 1));
    PlainSession session(port);
    ASSERT_TRUE(session.connected());
    // The greeting comes unasked and must be read first, or each Say would return the reply to the
    // command before it.
    EXPECT_THAT(session.Reply(), ::testing::StartsWith("220 "));
    std::string ehlo = session.Say("EHLO test");
    EXPECT_THAT(ehlo, HasSubstr("STARTTLS"));
    EXPECT_THAT(ehlo, Not(HasSubstr("AUTH")));
    EXPECT_THAT(session.Say("AUTH PLAIN AG9wZXJhdG9yc0BwdXp6bGUtdHJpby50ZXN0AHMzY3JldC1wYXNz"), ::testing::StartsWith("538 "));
    EXPECT_THAT(session.Say("MAIL FROM:<operators@puzzle-trio.test>"), ::testing::StartsWith("530 "));
    // With MAIL refused, no sender is set, so RCPT and DATA are answered as commands out of order
    // (503).
    EXPECT_THAT(session.Say("RCPT TO:<desk@puzzle-trio.test>"), ::testing::StartsWith("503 "));
    EXPECT_THAT(session.Say("DATA"), ::testing::StartsWith("503 "));
    // An overlong line gets its 500 before the connection closes; the next Reply then finds
    // nothing buffered and returns an empty string.
    EXPECT_THAT(session.Say(std::string(1200, 'x')), ::testing::StartsWith("500 "));
    EXPECT_EQ(session.Reply(), "");  // the server hung up
    EXPECT_EQ(Files(), 0u);
}

}  // namespace
}  // namespace mail
