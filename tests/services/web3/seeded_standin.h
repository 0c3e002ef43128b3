// A Web3 stand-in over the shipped chain seed (its test chain's reward contract included), with the
// browser sign-in page's wallet, in a fresh folder that a restart keeps; plus a client of it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "services/web3/deployment.h"
#include "tests/services/web3/web3_fixture.h"

namespace web3::test {

class SeededWeb3Test : public ::testing::Test {
protected:
    SeededWeb3Test() { Restart(); }
    ~SeededWeb3Test() override {
        standIn.reset();
        std::filesystem::remove_all(dir);
    }

    // Starts the stand-in (again) on the same database.
    void Restart() {
        standIn.reset();
        StandInConfig config;
        config.databasePath = (dir / "web3.db").string();
        config.chainPath = std::string(TRIO_ASSETS_DIR) + "/Services/Web3Chain.json";
        config.appId = kDefaultAppId;
        config.browserWalletKey = browserKey;
        std::string error;
        standIn = Web3StandIn::Start(config, error);
        ASSERT_TRUE(standIn) << error;
    }
    std::shared_ptr<Client> NewClient() {
        auto client = std::make_shared<Client>();
        bool ready = false;
        client->Initialize(standIn->Url(), kDefaultAppId, {}, [&](bool ok) { ready = ok; });
        EXPECT_TRUE(engine::testing::PumpUntil(h, [&] { return ready; }));
        return client;
    }
    // A direct HTTP call, as a browser or a wallet makes it.
    httplib::Result Post(const std::string& path, const std::string& body, const char* type = "application/json") {
        httplib::Client http("127.0.0.1", standIn->port());
        return http.Post(path, body, type);
    }

    engine::testing::Harness h;
    std::filesystem::path dir = FreshDir("web3-seeded");
    std::optional<services::eth::Bytes32> browserKey = services::eth::NewPrivateKey();
    std::string browserAddress = *services::eth::AddressOfKey(*browserKey);
    std::unique_ptr<Web3StandIn> standIn;
};

}  // namespace web3::test
