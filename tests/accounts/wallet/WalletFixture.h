// The wallet screen on a canvas, with the token wallet and a recording profile panel on the
// persisting object, over the real clients and their stand-ins on loopback: the backend (with the
// Web3 stand-in it checks wallets with) and the WalletConnect bridge. The player is signed in to the
// backend as a guest; the wallet link starts as the app starts it, from title data.
#pragma once

#include <gtest/gtest.h>

#include "accounts/AppManager.h"
#include "accounts/wallet/WalletConnect.h"
#include "accounts/wallet/gocryptoscene.h"
#include "engine/device/application.h"
#include "engine/input/scripted_input.h"
#include "engine/data/templates.h"
#include "engine/testing/boxes.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "services/walletconnect/bridge_standin.h"
#include "services/walletconnect/link_settings.h"
#include "tests/accounts/AccountsFixture.h"

class WalletTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        std::string error;
        bridge = walletconnect::BridgeStandIn::Start("127.0.0.1", 0, error);
        ASSERT_TRUE(bridge) << error;
        walletconnect::LinkSettings::SetCurrent({bridge->Url(), walletKey});
        web3Client = std::make_shared<web3::Client>(&standIns.http());
        web3::Client::SetCurrent(web3Client);
        engine::Application::SetOpenUrlHook([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // The test wallet's address holds the app's token (level 3) beside a token that only carries its name.
        web3::TokenBalance spoof = web3::test::AppToken("9000000000000000000000000000");
        spoof.token_address = "0x7a3e55b1c9d04f2e8b6a1c0d9e8f7a6b5c4d3e21";
        standIns.web3().SetTokens(address, {web3::test::AppToken("250000000000000000000000000"), spoof});
    }
    void TearDown() override {
        engine::Application::SetOpenUrlHook({});
        engine::Application::ClearQuitRequest();
        walletconnect::LinkSettings::SetCurrent({});
        AccountsTest::TearDown();
    }

    // The wallet screen as the main scene holds it; waits for its first session on the bridge.
    void OpenScreen() {
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // The main scene's wallet button, under the screen's panels.
        engine::GameObject* open = engine::testing::Box("open", canvas, 20, 20, 100, 100);
        open->AddComponent<engine::Image>();
        open->AddComponent<engine::Button>()->onClick.AddListener(
            [this] { screen->GetComponent<gocryptoscene>()->IsWalletConnected(); });
        screen = engine::Templates::Instantiate("Prefabs/wallet/WalletScreen", canvas);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return !link().ConnectionUri().empty(); }));
    }
    AppManager* manager() const { return screen->GetComponentInChildren<AppManager>(true); }
    WalletConnect* connect() const { return screen->GetComponentInChildren<WalletConnect>(true); }
    walletconnect::Client& link() const { return connect()->client(); }
    engine::GameObject* Find(const std::string& path) const { return screen->Find(path); }
    bool Shown(const std::string& path) const { return Find(path) && Find(path)->activeInHierarchy(); }
    std::string TextAt(const std::string& path) const { return Find(path)->GetComponent<engine::Text>()->text; }
    void Tap(const std::string& path) {
        input.Tap("Canvas/WalletScreen/" + path);
        h.Step(3);
    }
    void TapWalletButton() {
        input.Tap("Canvas/open");
        h.Step(3);
    }
    // The connect button of the main scene, then the test wallet button of the panel; returns once
    // the sign-in flow has ended.
    void LinkTestWallet() {
        TapWalletButton();
        Tap("connectap");
        ASSERT_NE(connect()->testWallet(), nullptr);
        AwaitFlowEnd();
    }
    // Until the sign-in flow has shown the balance or stopped, then until the level set's calls are done.
    void AwaitFlowEnd() {
        int redraws = screens->profileRedraws;
        size_t logged = h.logs().size();
        auto stopped = [&] {
            for (size_t i = logged; i < h.logs().size(); ++i)
                for (const char* end : {"User login failed.", "The wallet did not sign", "the wallet link stops here"})
                    if (h.logs()[i].find(end) != std::string::npos) return true;
            return false;
        };
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return screens->profileRedraws > redraws || stopped(); }, 20));
        SettleLink();
    }
    // Steps frames until no call has been out for a while: the bridge's round trips between the
    // calls of a sign-in leave gaps that a few idle frames do not cover.
    void SettleLink(double quietSeconds = 0.25) {
        auto quietSince = std::chrono::steady_clock::now();
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] {
            if (standIns.http().InFlight() > 0) quietSince = std::chrono::steady_clock::now();
            return std::chrono::steady_clock::now() - quietSince > std::chrono::duration<double>(quietSeconds);
        }));
    }
    // Nothing secret reached the log.
    void ExpectNoSecretsLogged(const std::vector<std::string>& secrets) const {
        for (const std::string& line : h.logs())
            for (const std::string& secret : secrets) {
                if (secret.empty()) continue;
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
            }
    }

    std::unique_ptr<walletconnect::BridgeStandIn> bridge;
    services::eth::Bytes32 walletKey = services::eth::NewPrivateKey();
    std::string address = *services::eth::AddressOfKey(walletKey);
    engine::GameObject* canvas = nullptr;
    engine::GameObject* screen = nullptr;
    engine::ScriptedInput input;
    std::vector<std::string> opened;
};
