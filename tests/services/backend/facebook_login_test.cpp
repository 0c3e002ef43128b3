#include <gmock/gmock.h>

#include "backend_fixture.h"

namespace backend::test {
namespace {

// The Graph API's token check, answering for one valid token of one app.
class FakeGraph {
public:
    FakeGraph() {
        server_.Get("/debug_token", [](const httplib::Request& req, httplib::Response& res) {
            // No token is valid unless the question itself carries the app's token, so the backend
            // must send the one it was configured with.
            bool ok = req.get_param_value("access_token") == "app-token";
            std::string token = req.get_param_value("input_token");
            // "other-app" is a valid token but belongs to app 999, so only a comparison with the
            // configured id 42 can refuse it.
            nlohmann::json data = {{"app_id", token == "other-app" ? "999" : "42"},
                                   {"user_id", "fb-user-7"},
                                   {"is_valid", ok && (token == "good" || token == "other-app")}};
            res.set_content(nlohmann::json{{"data", data}}.dump(), "application/json");
        });
        // The port is known before the thread starts, so Url() is right at once. The wait below
        // holds the constructor until the server is running.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeGraph() {
        // Stopping makes the listening call return; without it the join would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST(FacebookLoginTest, OnlyATokenTheGraphConfirmsForThisAppSignsIn) {
    engine::testing::Harness h;
    FakeGraph graph;
    auto dir = FreshDir("facebook");
    StandInConfig config;
    config.databasePath = (dir / "backend.db").string();
    config.facebookGraphUrl = graph.Url();
    config.facebookAppId = "42";
    config.facebookAppToken = "app-token";
    std::string error;
    auto server = BackendStandIn::Start(config, error);
    ASSERT_TRUE(server) << error;
    Client client(Endpoints{server->Url(), "", kDefaultTitleId});

    struct Case {
        const char* token;
        bool signsIn;
    };
    std::string player;
    // "good" comes twice: the first sign-in creates the player, and the second has to find the
    // same one.
    for (const Case& c : std::vector<Case>{{"good", true}, {"good", true}, {"forged", false}, {"other-app", false}}) {
        SCOPED_TRACE(c.token);
        Outcome<LoginResult> login;
        client.LoginWithFacebook(c.token, true, {}, login.Done(), login.Fail());
        ASSERT_TRUE(login.Await(h));
        EXPECT_EQ(login.value.has_value(), c.signsIn);
        if (login.value) {
            // The same Facebook user is the same player every time.
            if (player.empty()) player = login.value->PlayFabId;
            EXPECT_EQ(login.value->PlayFabId, player);
        } else {
            EXPECT_EQ(login.error->error, "FacebookAPIError");
        }
    }
    // The backend has its database in this folder, so it goes first.
    server.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace backend::test
