/*
 * Runs the HTTP client against local servers and checks its promise of one answer per call,
 * delivered on the main thread during a frame. Send only starts a call and returns; the tests then
 * pump harness frames until the callback has run. Failures arrive through the same callback with
 * an error code. No callback runs for a call whose owner is gone or whose client was destroyed.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/component.h"
#include "engine/net/http_client.h"
#include "engine/testing/harness.h"
#include "engine/testing/pump.h"
#include "tls_fixture.h"

namespace engine::test {
namespace {

using net::HttpClient;
using net::HttpError;
using net::HttpRequest;
using net::HttpResult;
using testing::PumpUntil;

// A local server with a few routes, each showing one way a service can answer.
class TestServer {
public:
    TestServer() {
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Header and body joined by a colon, so a request with neither is answered with ":".
            res.set_content(req.get_header_value("X-Test") + ":" + req.body, "text/plain");
        });
        server_.Get("/echo", [](const httplib::Request&, httplib::Response& res) { res.set_content("got", "text/plain"); });
        server_.Post("/refuse", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_content("busy", "text/plain");
        });
        server_.Post("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Well past the 300 ms timeout used below, and long enough for a call sent later to
            // overtake this one.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        server_.Post("/huge", [](const httplib::Request&, httplib::Response& res) {
            // One byte over what the client accepts.
            res.set_content(std::string(HttpClient::kMaxBody + 1, 'x'), "text/plain");
        });
        server_.Post("/drop", [](const httplib::Request&, httplib::Response& res) {
            // Headers go out, then the connection closes before the body.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink&) { return false; });
        });
        // Bound on this thread, so that port_ is known before serving starts. The system picks a
        // free port, which lets several runs share a machine.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        // Makes listen_after_bind return so that the join can finish. The thread must be joined,
        // since destroying a joinable std::thread ends the program.
        server_.stop();
        thread_.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// A port that nothing listens on.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address asks for port 0, so bind picks a free one and getsockname tells which.
    // The socket never listens and is closed again, so connecting to that port is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t size = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    close(fd);
    return ntohs(addr.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    // Sends and waits for the answer; counts answers to show there is only ever one.
    HttpResult Call(HttpRequest request, int* answers = nullptr) {
        HttpResult result;
        int count = 0;
        // The empty owner ties the answer to no object, so it is always delivered.
        http.Send(std::move(request), {}, [&](const HttpResult& r) {
            result = r;
            ++count;
        });
        EXPECT_TRUE(PumpUntil(h, [&] { return count > 0; }));
        // A few more frames, so that a second answer would be counted before the check below.
        testing::PumpFor(h, 0.05);
        if (answers) *answers = count;
        EXPECT_EQ(count, 1);
        return result;
    }
    // Leaves method at its default, which is POST; the GET test changes it afterwards.
    static HttpRequest Post(std::string url, std::string body = "") {
        HttpRequest r;
        r.url = std::move(url);
        r.body = std::move(body);
        return r;
    }

    // Members are destroyed in reverse order: first the client, then the server it talks to, and
    // the harness last.
    testing::Harness h;
    TestServer server;
    HttpClient http;
};

TEST_F(HttpClientTest, AnswerArrivesOnALaterFrameWithStatusBodyAndHeaders) {
    HttpRequest request = Post(server.Url("/echo"), "{\"a\":1}");
    request.headers = {{"X-Test", "hello"}};
    bool answered = false;
    HttpResult result;
    http.Send(request, {}, [&](const HttpResult& r) {
        answered = true;
        result = r;
    });
    EXPECT_FALSE(answered);  // never inside Send
    // Ample time for the local server to reply while no frame runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(answered);  // nor off the main thread: only a frame delivers it
    ASSERT_TRUE(PumpUntil(h, [&] { return answered; }));
    EXPECT_TRUE(result.answered());
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "hello:{\"a\":1}");
    EXPECT_EQ(result.contentType, "text/plain");
    EXPECT_EQ(http.InFlight(), 0u);
}

TEST_F(HttpClientTest, GetAndRefusalStatusesAreAnswers) {
    HttpRequest get = Post(server.Url("/echo"));
    get.method = "GET";
    EXPECT_EQ(Call(get).body, "got");
    // A reply with a failure status still counts as answered, so 503 arrives with its body and not
    // as an HttpError.
    HttpResult refused = Call(Post(server.Url("/refuse")));
    EXPECT_TRUE(refused.answered());
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.body, "busy");
}

TEST_F(HttpClientTest, EachFailureIsOneErrorAnswer) {
    struct Case {
        const char* name;
        std::string url;
        HttpError expected;
        // Long enough that only the stall case, with its own 300 ms, runs into it.
        int timeoutMs = 10000;
    };
    // A port without a listener fails while connecting, hence Connect. For /drop the connection
    // succeeds and breaks later, which is Transport. A body over the limit and a link that is not
    // http or https are reported as Transport too.
    std::vector<Case> cases = {
        {"stall past the timeout", server.Url("/slow"), HttpError::Timeout, 300},
        {"refused connection", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", HttpError::Connect},
        {"dropped connection", server.Url("/drop"), HttpError::Transport},
        {"answer too large", server.Url("/huge"), HttpError::Transport},
        {"not a web link", "file:///etc/passwd", HttpError::Transport},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request = Post(c.url);
        request.timeout = std::chrono::milliseconds(c.timeoutMs);
        HttpResult result = Call(request);
        EXPECT_EQ(result.error, c.expected);
        EXPECT_FALSE(result.errorText.empty());
        // The error text describes the failure without quoting the URL.
        EXPECT_EQ(result.errorText.find(c.url), std::string::npos);
    }
}

TEST_F(HttpClientTest, CertificatesAreChecked) {
    auto dir = std::filesystem::temp_directory_path() / ("trio-tls-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The certificate is signed with its own key and by no known authority, so the client has to
    // reject it.
    ASSERT_TRUE(WriteSelfSignedCertificate(dir / "cert.pem", dir / "key.pem"));
    httplib::SSLServer tls((dir / "cert.pem").c_str(), (dir / "key.pem").c_str());
    // Atomic, because the handler sets it on a server thread while the test thread reads it.
    std::atomic<bool> reached{false};
    tls.Post("/", [&](const httplib::Request&, httplib::Response& res) {
        reached = true;
        res.set_content("secret", "text/plain");
    });
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tls.listen_after_bind(); });
    while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    HttpResult result = Call(Post("https://127.0.0.1:" + std::to_string(port) + "/"));
    // The handshake fails before the request is sent, so the handler never runs and there is no
    // body.
    EXPECT_EQ(result.error, HttpError::Tls);
    EXPECT_TRUE(result.body.empty());
    EXPECT_FALSE(reached);
    // The serving thread uses tls by reference, so it is stopped and joined before tls goes out of
    // scope.
    tls.stop();
    serving.join();
    std::filesystem::remove_all(dir);
}

// Has no behaviour of its own; it serves as an owner that can be destroyed.
class Listener : public Component {};

TEST(PictureAnswerTest, OnlyAnImageOfAFewBytesToTheLimitIsTaken) {
    // The limit itself is allowed: 1024 bytes pass, while 1025 and 0 do not. A good size does not
    // help a 404 or a type that is not an image.
    constexpr size_t kMax = 1024;
    struct Case {
        long status;
        const char* type;
        size_t bytes;
        bool taken;
    };
    for (const Case& c : std::vector<Case>{{200, "image/png", 10, true},
                                           {200, "image/jpeg", kMax, true},
                                           {200, "text/html", 10, false},
                                           {200, "application/json", 10, false},
                                           {404, "image/png", 10, false},
                                           {200, "image/png", 0, false},
                                           {200, "image/png", kMax + 1, false}}) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.status) + " " + std::to_string(c.bytes));
        EXPECT_EQ(net::IsPictureAnswer(c.status, c.type, c.bytes, kMax), c.taken);
    }
}

TEST_F(HttpClientTest, AnAnswerForAnOwnerThatIsGoneIsDropped) {
    GameObject* go = GameObject::Create("caller");
    auto* owner = go->AddComponent<Listener>();
    auto lifetime = std::make_shared<int>(0);
    int answers = 0;
    // Three kinds of owner: a component, a weak_ptr and none. The first two end before a frame can
    // deliver anything. The third adds 100 so that the total tells the callbacks apart: 101 would
    // mean that one dropped answer got through.
    http.Send(Post(server.Url("/echo")), owner, [&](const HttpResult&) { ++answers; });
    http.Send(Post(server.Url("/echo")), std::weak_ptr<const void>(lifetime), [&](const HttpResult&) { ++answers; });
    http.Send(Post(server.Url("/echo")), {}, [&](const HttpResult&) { answers += 100; });
    DestroyImmediate(go);
    lifetime.reset();
    // InFlight must reach 0 as well, so dropped calls are finished and not left in the count.
    ASSERT_TRUE(PumpUntil(h, [&] { return http.InFlight() == 0 && answers >= 100; }));
    testing::PumpFor(h, 0.1);
    EXPECT_EQ(answers, 100);
}

TEST_F(HttpClientTest, ManyCallsAtOnceAreEachAnsweredOnce) {
    constexpr int kCalls = 64;
    std::vector<int> answers(kCalls, 0);
    for (int i = 0; i < kCalls; ++i)
        http.Send(Post(server.Url("/echo"), std::to_string(i)), {}, [&answers, i](const HttpResult& r) {
            // Counts only its own body, so mixed-up answers fail the test just as lost or doubled
            // ones do. The index is captured by value, because the loop has moved on by the time
            // this runs.
            if (r.body == ":" + std::to_string(i)) ++answers[i];
        });
    ASSERT_TRUE(PumpUntil(h, [&] { return http.InFlight() == 0; }));
    testing::PumpFor(h, 0.05);
    EXPECT_THAT(answers, ::testing::Each(1));
}

TEST_F(HttpClientTest, InSendOrderALateAnswerHoldsBackTheOnesSentAfterIt) {
    for (bool inSendOrder : {true, false}) {
        SCOPED_TRACE(inSendOrder ? "in send order" : "as they come");
        // Both calls of the previous round have been answered by now, so the order changes with
        // nothing pending.
        http.SetAnswersInSendOrder(inSendOrder);
        std::vector<std::string> bodies;
        for (const char* path : {"/slow", "/echo"})
            http.Send(Post(server.Url(path)), {}, [&bodies](const HttpResult& r) { bodies.push_back(r.body); });
        ASSERT_TRUE(PumpUntil(h, [&] { return bodies.size() == 2; }));
        // The slow call is sent first. In send order "late" leads although the echo was ready long
        // before; otherwise the echo's ":" overtakes it.
        EXPECT_EQ(bodies.front(), inSendOrder ? "late" : ":");
    }
}

TEST_F(HttpClientTest, ShuttingDownWithCallsOutAnswersNone) {
    int answers = 0;
    {
        HttpClient shortLived;
        shortLived.Send(Post(server.Url("/slow")), {}, [&](const HttpResult&) { ++answers; });
        // Lets the call get under way. The server needs 1500 ms, so the client is destroyed while
        // the request is still out.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Frames go on after the client is gone, so an answer left in a queue would show up here.
    testing::PumpFor(h, 0.1);
    EXPECT_EQ(answers, 0);
}

}  // namespace
}  // namespace engine::test
