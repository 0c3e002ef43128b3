// Running backend stand-ins for client tests: the backend and the operators' server on loopback
// ports with a fresh database, the Web3 stand-in that level sets check wallets with, a settable
// service clock, and a proxy that can misbehave on a chosen call (an error answer, a stall past the
// client's timeout, a dropped connection).
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/testing/harness.h"
#include "engine/testing/pump.h"
#include "services/backend/client.h"
#include "services/backend/operators_standin.h"
#include "services/backend/standin.h"
#include "tests/services/fresh_dir.h"
#include "tests/services/outcome.h"
#include "tests/services/web3/web3_fixture.h"

namespace backend::test {

using services::test::FreshDir;

inline constexpr const char* kSecret = "test-title-secret";
inline std::string DefaultTitleData() { return std::string(TRIO_ASSETS_DIR) + "/Services/TitleData.json"; }

// Waits for the one outcome of a call (of this client, or of another whose failures are `E`).
template <class T, class E = Error>
using Outcome = services::test::Outcome<T, E>;

class StandIns {
public:
    explicit StandIns(std::string titleData = DefaultTitleData()) : dir_(FreshDir("backend")) {
        StandInConfig config;
        config.databasePath = (dir_ / "backend.db").string();
        config.titleDataPath = std::move(titleData);
        config.titleId = kDefaultTitleId;
        config.titleSecret = kSecret;
        config.web3 = {web3_.Url(), web3::kDefaultAppId};
        config.titleFills = {{"server", web3_.Url()}, {"serverId", web3::kDefaultAppId}};
        std::string error;
        backend_ = BackendStandIn::Start(config, error);
        EXPECT_TRUE(backend_) << error;
        OperatorsConfig operators;
        operators.backendUrl = backend_->Url();
        operators.titleSecret = kSecret;
        operators_ = OperatorsStandIn::Start(operators, error);
        EXPECT_TRUE(operators_) << error;
    }
    ~StandIns() {
        // Closing the clients' connections first lets the servers stop at once.
        http_.reset();
        operators_.reset();
        backend_.reset();
        std::filesystem::remove_all(dir_);
    }

    BackendStandIn& backend() { return *backend_; }
    OperatorsStandIn& operators() { return *operators_; }
    web3::test::Web3StandIns& web3() { return web3_; }
    const std::filesystem::path& dir() const { return dir_; }
    engine::net::HttpClient& http() { return *http_; }

    // Steps frames until no call has been out for a few frames: chains that start calls from
    // answers have run to their end.
    bool Settle(engine::testing::Harness& h, double seconds = 10) {
        int idle = 0;
        return engine::testing::PumpUntil(
            h, [&] { return (idle = http_->InFlight() == 0 ? idle + 1 : 0) >= 10; }, seconds);
    }

    std::shared_ptr<Client> NewClient(std::string url = "", std::string operatorsUrl = "",
                                      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
        Endpoints e;
        e.url = url.empty() ? backend_->Url() : url;
        e.operatorsUrl = operatorsUrl.empty() ? operators_->Url() : operatorsUrl;
        e.timeout = timeout;
        return std::make_shared<Client>(e, http_.get());
    }

    void SetTime(const engine::DateTime& utc) {
        std::lock_guard lock(*timeMutex_);
        *time_ = utc;
        backend_->SetClock([time = time_, mutex = timeMutex_] {
            std::lock_guard lock(*mutex);
            return *time;
        });
    }

    // Reads and writes the stored records directly, around the API.
    std::optional<std::string> Stored(const std::string& player, const std::string& key) {
        auto v = backend_->store().Run([&] { return backend_->store().UserValue(player, key); });
        return v ? std::optional<std::string>(v->value) : std::nullopt;
    }
    void Seed(const std::string& player, const std::string& key, const std::string& value) {
        backend_->store().Run([&] { backend_->store().PutUserValue(player, key, value, "Public", 0); });
    }

private:
    std::filesystem::path dir_;
    web3::test::Web3StandIns web3_;
    std::unique_ptr<BackendStandIn> backend_;
    std::unique_ptr<OperatorsStandIn> operators_;
    std::unique_ptr<engine::net::HttpClient> http_ = std::make_unique<engine::net::HttpClient>();
    std::shared_ptr<engine::DateTime> time_ = std::make_shared<engine::DateTime>();
    std::shared_ptr<std::mutex> timeMutex_ = std::make_shared<std::mutex>();
};

// Signs `client` in as the guest `customId`; returns the player id.
inline std::string SignIn(engine::testing::Harness& h, Client& client, const std::string& customId) {
    Outcome<LoginResult> login;
    client.LoginWithCustomID(customId, true, {}, login.Done(), login.Fail());
    EXPECT_TRUE(login.Await(h));
    EXPECT_TRUE(login.value) << (login.error ? login.error->Report() : "");
    return login.value ? login.value->PlayFabId : "";
}

// Runs a server function and waits for its result (null when it failed).
inline nlohmann::json CallFunction(engine::testing::Harness& h, Client& client, const char* function,
                                   nlohmann::json parameter = nlohmann::json::object()) {
    Outcome<nlohmann::json> call;
    client.ExecuteCloudScript(function, parameter, {}, call.Done(), call.Fail());
    EXPECT_TRUE(call.Await(h));
    EXPECT_TRUE(call.value) << (call.error ? call.error->Report() : "");
    return call.value.value_or(nlohmann::json());
}

enum class Fault { Error, Stall, Drop };

// Forwards every request to `target`, except that the next `times` requests whose path is `path`
// and whose body contains `bodyPart` get `fault`. Stalled and dropped requests still reach the
// target first, so their change is applied while the caller sees a failure.
class FaultyProxy {
public:
    explicit FaultyProxy(std::string target) : target_(std::move(target)) {
        server_.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        server_.set_keep_alive_timeout(1);  // so that it stops soon while clients keep connections open
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FaultyProxy() {
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Arm(std::string path, Fault fault, int times = 1, std::string bodyPart = "", int stallMs = 1200) {
        std::lock_guard lock(mutex_);
        path_ = std::move(path);
        bodyPart_ = std::move(bodyPart);
        fault_ = fault;
        times_ = times;
        stallMs_ = stallMs;
    }
    int served() const { return served_; }

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        bool faulty = false;
        Fault fault = Fault::Error;
        int stallMs = 0;
        {
            std::lock_guard lock(mutex_);
            if (times_ > 0 && req.path == path_ && req.body.find(bodyPart_) != std::string::npos) {
                --times_;
                faulty = true;
                fault = fault_;
                stallMs = stallMs_;
            }
        }
        if (faulty) ++served_;
        if (faulty && fault == Fault::Error) {
            res.status = 500;
            res.set_content(ErrorBody(500, "InternalServerError", 1, "the service failed"), "application/json");
            return;
        }
        httplib::Client upstream(target_);
        httplib::Headers headers;
        for (const char* name : {kSessionHeader, kSecretHeader})
            if (req.has_header(name)) headers.emplace(name, req.get_header_value(name));
        auto answer = upstream.Post(req.path, headers, req.body, "application/json");
        if (!answer) {
            res.status = 502;
            return;
        }
        if (faulty && fault == Fault::Drop) {
            res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (faulty) std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
        res.status = answer->status;
        res.set_content(answer->body, "application/json");
    }

    std::string target_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::string path_, bodyPart_;
    Fault fault_ = Fault::Error;
    int times_ = 0;
    int stallMs_ = 0;
    std::atomic<int> served_{0};
};

}  // namespace backend::test
