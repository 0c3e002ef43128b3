/*
 * Runs the client and the server against each other over loopback. Server callbacks count
 * connections or echo text, client callbacks fill a Recorder, and each test waits in PumpUntil for
 * a condition instead of sleeping for a fixed time. Servers start on port 0 and tests read the
 * real port back, so runs don't compete for a fixed one. Where a test says that something must not
 * happen, it steps the harness a few more times before it checks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/websocket_client.h"
#include "engine/net/websocket_server.h"
#include "engine/testing/harness.h"
#include "engine/testing/pump.h"

namespace engine::net {
namespace {

using testing::PumpUntil;

// An echo server that also counts what it saw, on its own thread.
class EchoServer {
public:
    // Port 0 lets the system pick a free port, which url() reads back afterwards. The check is an
    // EXPECT because the fatal ASSERT form returns from its function, which a constructor does not
    // allow.
    explicit EchoServer(WebSocketServer::Limits limits = {}) {
        std::string error;
        bool ok = server.Start("127.0.0.1", 0,
                               {.onOpen = [this](auto) { Count(opened); },
                                .onMessage = [this](auto id, const std::string& text) { server.Send(id, "echo:" + text); },
                                .onClose = [this](auto) { Count(closed); }},
                               error, limits);
        EXPECT_TRUE(ok) << error;
    }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(server.port()) + "/test"; }
    int Opened() { return Read(opened); }
    int Closed() { return Read(closed); }

    WebSocketServer server;

private:
    void Count(int& n) {
        std::lock_guard lock(mutex_);
        ++n;
    }
    // Takes the counter by reference so that the value is read under the lock; by value, it would
    // be copied before the lock is held. Count runs on the server's thread while tests poll from
    // the main one.
    int Read(int& n) {
        std::lock_guard lock(mutex_);
        return n;
    }
    std::mutex mutex_;
    int opened = 0, closed = 0;
};

// Needs no lock, since the client's handlers run on the main thread, where the tests read these
// fields too. The handlers hold this pointer, so a Recorder must not be moved or copied once they
// are handed out.
struct Recorder {
    WebSocketClient::Handlers Handlers() {
        return {.onOpen = [this] { ++opens; },
                .onMessage = [this](const std::string& text) { messages.push_back(text); },
                .onClose = [this](const std::string& why) {
                    ++closes;
                    reason = why;
                }};
    }
    int opens = 0, closes = 0;
    std::vector<std::string> messages;
    std::string reason;
};

class WebSocketTest : public ::testing::Test {
protected:
    testing::Harness h;
};

TEST(WebSocketUrl, ParsesHostPortAndPath) {
    WebSocketUrl u;
    ASSERT_TRUE(WebSocketUrl::Parse("ws://127.0.0.1:7350/rooms", u));
    EXPECT_EQ(u.host, "127.0.0.1");
    EXPECT_EQ(u.port, "7350");
    EXPECT_EQ(u.path, "/rooms");
    ASSERT_TRUE(WebSocketUrl::Parse("ws://example.org", u));
    EXPECT_EQ(u.port, "80");
    EXPECT_EQ(u.path, "/");
    // One reason to refuse each: a foreign scheme, no host, an empty port, a port above 65535, a
    // port with a letter in it, and the TLS scheme.
    for (const char* bad : {"http://a:1/", "ws://:80/", "ws://a:/", "ws://a:99999/", "ws://a:8x/", "wss://a/"})
        EXPECT_FALSE(WebSocketUrl::Parse(bad, u)) << bad;
}

TEST_F(WebSocketTest, MessagesGoBothWaysInOrderAndArriveOnTheMainThread) {
    EchoServer server;
    WebSocketClient client;
    Recorder r;
    client.Connect(server.url(), r.Handlers());
    // Nothing has been pumped since Connect, so this text has to be held and then go out ahead of
    // the numbered ones.
    client.Send("queued before the connection opened");
    for (int i = 0; i < 50; ++i) client.Send(std::to_string(i));
    // 51 is the queued text plus the 50 numbered ones, which is why number i is found at index i +
    // 1 below.
    ASSERT_TRUE(PumpUntil(h, [&] { return r.messages.size() == 51; }));
    EXPECT_EQ(r.opens, 1);
    EXPECT_TRUE(client.isOpen());
    EXPECT_EQ(r.messages.front(), "echo:queued before the connection opened");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(r.messages[i + 1], "echo:" + std::to_string(i));

    client.Close();
    ASSERT_TRUE(PumpUntil(h, [&] { return r.closes == 1; }));
    EXPECT_FALSE(client.isOpen());
    // The server counts its close on its own thread, so the client's close does not prove that
    // this one has been counted.
    ASSERT_TRUE(PumpUntil(h, [&] { return server.Closed() == 1; }));
    client.Send("after close");  // dropped
    // Gives a stray echo or a second close the chance to arrive before the counts are checked.
    h.Step(5);
    EXPECT_EQ(r.messages.size(), 51u);
    EXPECT_EQ(r.closes, 1);
}

TEST_F(WebSocketTest, ARefusedConnectionClosesOnce) {
    uint16_t freePort;
    {
        // The probe server is destroyed at the end of this block, which leaves a port number that
        // was just valid and has no listener.
        EchoServer probe;
        freePort = probe.server.port();
    }
    WebSocketClient client;
    Recorder r;
    client.Connect("ws://127.0.0.1:" + std::to_string(freePort) + "/", r.Handlers());
    ASSERT_TRUE(PumpUntil(h, [&] { return r.closes == 1; }));
    EXPECT_EQ(r.opens, 0);
    h.Step(10);
    EXPECT_EQ(r.closes, 1);

    // A malformed URL is reported through onClose like a refused connection, and the same client
    // takes a new set of handlers for it.
    Recorder bad;
    client.Connect("not a url", bad.Handlers());
    ASSERT_TRUE(PumpUntil(h, [&] { return bad.closes == 1; }));
}

TEST_F(WebSocketTest, AServerThatStopsClosesItsClients) {
    auto server = std::make_unique<EchoServer>();
    WebSocketClient client;
    Recorder r;
    client.Connect(server->url(), r.Handlers());
    ASSERT_TRUE(PumpUntil(h, [&] { return r.opens == 1; }));
    server.reset();
    ASSERT_TRUE(PumpUntil(h, [&] { return r.closes == 1; }));
    EXPECT_FALSE(client.isOpen());
}

TEST_F(WebSocketTest, AnOversizedMessageDropsOnlyThatConnection) {
    EchoServer server({.maxMessageBytes = 1024});
    WebSocketClient big, small;
    Recorder rb, rs;
    big.Connect(server.url(), rb.Handlers());
    small.Connect(server.url(), rs.Handlers());
    ASSERT_TRUE(PumpUntil(h, [&] { return rb.opens == 1 && rs.opens == 1; }));
    // 4096 bytes against a limit of 1024. The other client stays connected throughout and must
    // still get its echo afterwards.
    big.Send(std::string(4096, 'x'));
    ASSERT_TRUE(PumpUntil(h, [&] { return rb.closes == 1; }));
    small.Send("still here");
    ASSERT_TRUE(PumpUntil(h, [&] { return rs.messages.size() == 1; }));
    EXPECT_EQ(rs.closes, 0);
}

TEST_F(WebSocketTest, AGoneClientHearsNothingMore) {
    EchoServer server;
    Recorder r;
    {
        // The client is destroyed straight after Send, with no pumping between, so the echo can
        // still be on its way. The Recorder lives outside the block so that a late callback would
        // show up in it.
        WebSocketClient client;
        client.Connect(server.url(), r.Handlers());
        ASSERT_TRUE(PumpUntil(h, [&] { return r.opens == 1; }));
        client.Send("hello");
    }
    ASSERT_TRUE(PumpUntil(h, [&] { return server.Closed() == 1; }));
    h.Step(10);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.closes, 0);
}

TEST_F(WebSocketTest, TheServerCanCloseAConnection) {
    WebSocketServer server;
    std::string error;
    std::atomic<WebSocketServer::ConnectionId> last{0};
    ASSERT_TRUE(server.Start("127.0.0.1", 0, {.onOpen = [&](auto id) { last = id; }}, error));
    WebSocketClient client;
    Recorder r;
    client.Connect("ws://127.0.0.1:" + std::to_string(server.port()), r.Handlers());
    // Both conditions are needed: the client can report open before the server's callback has
    // stored the id, and Close needs that id. Zero means not stored yet.
    ASSERT_TRUE(PumpUntil(h, [&] { return r.opens == 1 && last != 0; }));
    server.Close(last);
    ASSERT_TRUE(PumpUntil(h, [&] { return r.closes == 1; }));
    EXPECT_EQ(r.reason, "closed");
}

TEST(WebSocketServer, RefusesABadAddressAndAPortInUse) {
    WebSocketServer a, b;
    std::string error;
    EXPECT_FALSE(a.Start("not an address", 0, {}, error));
    // The same server object starts properly after its failed attempt, and its real port is then
    // the one in use for the second server.
    ASSERT_TRUE(a.Start("127.0.0.1", 0, {}, error));
    EXPECT_FALSE(b.Start("127.0.0.1", a.port(), {}, error));
    EXPECT_NE(error.find("cannot listen"), std::string::npos);
}

}  // namespace
}  // namespace engine::net
