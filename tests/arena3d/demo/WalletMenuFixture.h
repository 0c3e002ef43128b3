// The demo scene with its wallet menu over the real clients and their stand-ins on loopback: the
// Web3 stand-in on the shipped chain seed (its test chain holds the reward contract; its sign-in page
// signs in a browser wallet of the test's own) and the WalletConnect bridge, whose test wallet sends
// its transactions to that chain.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "accounts/wallet/WalletConnect.h"
#include "arena3d/demo/AwardableController.h"
#include "arena3d/demo/MainMenuScript.h"
#include "engine/data/templates.h"
#include "engine/device/application.h"
#include "engine/net/http_client.h"
#include "engine/testing/pump.h"
#include "engine/ui/graphic.h"
#include "services/walletconnect/bridge_standin.h"
#include "services/walletconnect/link_settings.h"
#include "services/web3/client.h"
#include "services/web3/deployment.h"
#include "services/web3/standin.h"
#include "tests/services/fresh_dir.h"
#include "tests/services/web3/web3_fixture.h"

namespace demo_test {

inline std::string Shortened(const std::string& address) { return address.substr(0, 6) + "..." + address.substr(address.size() - 3); }

class WalletMenuTest : public DemoTest {
protected:
    void SetUp() override {
        web3::StandInConfig config;
        config.databasePath = (dir / "web3.db").string();
        config.chainPath = std::string(TRIO_ASSETS_DIR) + "/Services/Web3Chain.json";
        config.appId = web3::kDefaultAppId;
        config.browserWalletKey = browserKey;
        std::string error;
        web3StandIn = web3::Web3StandIn::Start(config, error);
        ASSERT_TRUE(web3StandIn) << error;
        bridge = walletconnect::BridgeStandIn::Start("127.0.0.1", 0, error);
        ASSERT_TRUE(bridge) << error;
        web3::Client::SetCurrent(client);
        web3::Deployment::SetCurrent({web3StandIn->Url(), web3::kDefaultAppId});
        walletconnect::LinkSettings::SetCurrent({bridge->Url(), walletKey, web3StandIn->Url()});
        engine::Application::SetOpenUrlHook([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::Application::SetOpenUrlHook({});
        engine::Application::ClearQuitRequest();
        walletconnect::LinkSettings::SetCurrent({});
        web3::Deployment::SetCurrent({});
        web3::Client::SetCurrent(nullptr);
        bridge.reset();
        web3StandIn.reset();
        std::filesystem::remove_all(dir);
    }

    // The scene, once its menu has connected to the Web3 backend and its wallet session is open.
    void EnterMenu() {
        EnterDemo();
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return client->IsInitialized() && !link().ConnectionUri().empty(); }));
        h.Step(2);
    }
    MainMenuScript* menu() { return engine::FindObjectOfType<MainMenuScript>(); }
    walletconnect::Client& link() { return Find("Canvas/WalletMenu/link")->GetComponent<WalletConnect>()->client(); }
    walletconnect::TestWallet* testWallet() { return Find("Canvas/WalletMenu/link")->GetComponent<WalletConnect>()->testWallet(); }
    AwardableController* treasure() { return Find("Chest/treasure")->GetComponent<AwardableController>(); }
    float BackgroundAlpha() { return Find("Canvas/WalletMenu/menu")->GetComponent<engine::Image>()->color.a; }
    int Requests(const std::string& method) {
        return testWallet() ? static_cast<int>(std::count(testWallet()->requests().begin(), testWallet()->requests().end(), method)) : 0;
    }

    void Tap(const std::string& path) {
        input.Tap("Canvas/WalletMenu/" + path);
        h.Step(3);
    }
    // The authentication button, then the wallet choice's test wallet; returns once signed in.
    void SignInWithTestWallet() {
        Tap("menu/authenticate");
        Tap("wallets/panel/testWallet");
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return client->IsLoggedIn() && !Shown("Canvas/WalletMenu/wallets"); }));
    }
    // Signs `key` in to the Web3 backend directly, as an earlier visit would have left it.
    void SignInDirectly(const services::eth::Bytes32& key) {
        bool ready = false;
        client->Initialize(web3StandIn->Url(), web3::kDefaultAppId, {}, [&](bool ok) { ready = ok; });
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return ready; }));
        ASSERT_TRUE(web3::test::SignInWallet(h, *client, key));
    }
    // Three sword hits, then a step back. A press on the menu swings the sword too: that swing
    // ends first.
    void OpenChest() {
        h.Step(kSwingFrames);
        StandBefore(chest(), 1.0f);
        for (int hit = 0; hit < 3; ++hit) Swing(input);
        ASSERT_EQ(chest()->currentHealth, 0);
        ASSERT_TRUE(treasure()->canBeClaimed);
        StepBackBeforeBoth();
    }
    // A press on the treasure as the camera shows it.
    void PressTreasure() {
        input.Tap(ScreenOf(PositionOf(treasure())));
        h.Step(2);
    }
    std::vector<std::string> OwnedIds(const std::string& address) {
        std::vector<std::string> ids;
        bool answered = false;
        client->GetNFTsForContract(
            address, web3::kDefaultRewardsContract, 80001, {},
            [&](const web3::NftPage& page) {
                for (const web3::NftEntry& n : page.result) ids.push_back(n.token_id);
                answered = true;
            },
            [&](const web3::Error&) { answered = true; });
        EXPECT_TRUE(engine::testing::PumpUntil(h, [&] { return answered; }));
        return ids;
    }
    void ExpectNotLogged(const std::vector<std::string>& secrets) {
        for (const std::string& line : h.logs())
            for (const std::string& secret : secrets) {
                if (secret.empty()) continue;
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
            }
    }

    std::filesystem::path dir = services::test::FreshDir("demo-wallet");
    services::eth::Bytes32 walletKey = services::eth::NewPrivateKey();
    std::string address = *services::eth::AddressOfKey(walletKey);
    services::eth::Bytes32 browserKey = services::eth::NewPrivateKey();
    std::string browserAddress = *services::eth::AddressOfKey(browserKey);
    std::unique_ptr<web3::Web3StandIn> web3StandIn;
    std::unique_ptr<walletconnect::BridgeStandIn> bridge;
    engine::net::HttpClient http;
    std::shared_ptr<web3::Client> client = std::make_shared<web3::Client>(&http);
    std::vector<std::string> opened;
    ScriptedInput input;
};

}  // namespace demo_test
