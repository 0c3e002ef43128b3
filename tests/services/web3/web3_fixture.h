// A running Web3 stand-in for client tests: a fresh database, an empty chain that tests fill, the
// shipped thumbnails over HTTPS, and a settable clock; plus the wallet sign-in a wallet app makes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/testing/harness.h"
#include "engine/testing/pump.h"
#include "services/common/ethereum.h"
#include "services/web3/client.h"
#include "services/web3/standin.h"
#include "tests/services/fresh_dir.h"
#include "tests/services/outcome.h"

namespace web3::test {

using services::test::FreshDir;

template <class T>
using Outcome = services::test::Outcome<T, Error>;

class Web3StandIns {
public:
    Web3StandIns() : dir_(FreshDir("web3")) {
        StandInConfig config;
        config.databasePath = (dir_ / "web3.db").string();
        config.picturesDir = std::string(TRIO_ASSETS_DIR) + "/Services/Thumbnails";
        config.appId = kDefaultAppId;
        std::string error;
        standIn_ = Web3StandIn::Start(config, error);
        EXPECT_TRUE(standIn_) << error;
        standIn_->SetClock([now = now_] { return now->load(); });
    }
    ~Web3StandIns() { std::filesystem::remove_all(dir_); }

    Web3StandIn& standIn() { return *standIn_; }
    std::string Url() const { return standIn_->Url(); }
    void Advance(int64_t ms) { *now_ += ms; }

    // An initialised client of this stand-in.
    std::shared_ptr<Client> NewClient(engine::testing::Harness& h, engine::net::HttpClient* http = nullptr) {
        auto client = std::make_shared<Client>(http);
        bool ready = false;
        client->Initialize(Url(), kDefaultAppId, {}, [&](bool ok) { ready = ok; });
        EXPECT_TRUE(engine::testing::PumpUntil(h, [&] { return ready; }));
        return client;
    }

    // Replaces the address's tokens on a chain.
    void SetTokens(const std::string& address, const std::vector<TokenBalance>& tokens, int chain = 56) {
        StandInStore& store = standIn_->store();
        store.Run([&] {
            for (const TokenBalance& t : tokens) store.PutToken(services::eth::Lower(address), chain, t);
        });
    }

private:
    std::filesystem::path dir_;
    std::shared_ptr<std::atomic<int64_t>> now_ = std::make_shared<std::atomic<int64_t>>(1'800'000'000'000);
    std::unique_ptr<Web3StandIn> standIn_;
};

// The app's token of the shipped title data, with a balance in smallest units.
inline TokenBalance AppToken(const std::string& balance) {
    return {"0x5f1d0c3a9e7b42c6a8d1e0f3b7c9a2d4e6f80135", "Plinkora", "PLK", "", "", "18", balance};
}

// The nonce the server issues for the next sign-in ("getServerTime"'s "dateTime").
inline std::string Nonce(engine::testing::Harness& h, Client& client) {
    Outcome<nlohmann::json> time;
    client.RunCloudFunction(fn::GetServerTime, nlohmann::json::object(), {}, time.Done(), time.Fail());
    EXPECT_TRUE(time.Await(h));
    return time.value && time.value->contains("dateTime") ? (*time.value)["dateTime"].get<std::string>() : "";
}

// What a wallet app and the sign-in flow do: sign the message with the nonce, log in with it.
inline std::optional<User> SignInWallet(engine::testing::Harness& h, Client& client, const services::eth::Bytes32& key) {
    std::string address = *services::eth::AddressOfKey(key);
    std::string message = SignInMessage(client.ApplicationId(), Nonce(h, client));
    Outcome<User> login;
    client.LogIn({{"id", address}, {"signature", services::eth::PersonalSign(key, message)}, {"data", message}}, {},
                 login.Done(), login.Fail());
    EXPECT_TRUE(login.Await(h));
    EXPECT_FALSE(login.error) << login.error->Report();
    return login.value;
}

}  // namespace web3::test
