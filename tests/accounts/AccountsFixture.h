// The account components on a persisting object, talking to the backend stand-ins through the real
// client, with stand-in screens that record what the services asked of them.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>

#include "accounts/AccountScreens.h"
#include "accounts/StatsDataController.h"
#include "accounts/VIP.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/data/store.h"
#include "engine/testing/asset_overlay.h"
#include "tests/services/backend/backend_fixture.h"

class RecordingScreens : public engine::Component, public PostLoginScreen, public ProfilePanelScreen, public TokenTextsScreen {
public:
    void LoadAnim() override { ++loadings; }
    void HideLoading() override { ++hides; }
    void ShowSignInFailed(std::function<void()> retry) override {
        ++failures;
        this->retry = std::move(retry);
    }
    void hasToUpdated() override { ++profileRedraws; }
    void UpdateMainSceneText() override { ++tokenRedraws; }

    int loadings = 0, hides = 0, failures = 0, profileRedraws = 0, tokenRedraws = 0;
    std::function<void()> retry;
};

class AccountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseClient(standIns.NewClient());
        player = backend::test::SignIn(h, *client, "guest-one");
        Function(backend::fn::InitAccount);
        engine::GameObject* persistent = engine::GameObject::Create("Persistent");
        engine::DontDestroyOnLoad(persistent);
        wallet = persistent->AddComponent<VIP>();
        stats = persistent->AddComponent<StatsDataController>();
        NewScreens();
    }
    // Fresh recording screens; they outlive scene loads so that the tests can read them afterwards.
    void NewScreens() {
        if (screens) engine::DestroyImmediate(screens->gameObject());
        engine::GameObject* object = engine::GameObject::Create("Screens");
        engine::DontDestroyOnLoad(object);
        screens = object->AddComponent<RecordingScreens>();
    }
    void TearDown() override {
        backend::Client::SetCurrent(nullptr);
        web3::Client::SetCurrent(nullptr);
    }

    // Signs a fresh wallet holding `balance` smallest units of the app's token in to the Web3 stand-in,
    // as the wallet link does, so that level sets find it.
    void LinkWallet(const std::string& balance) {
        web3Client = standIns.web3().NewClient(h, &standIns.http());
        web3::Client::SetCurrent(web3Client);
        services::eth::Bytes32 key = services::eth::NewPrivateKey();
        standIns.web3().SetTokens(*services::eth::AddressOfKey(key), {web3::test::AppToken(balance)});
        ASSERT_TRUE(web3::test::SignInWallet(h, *web3Client, key));
    }

    void UseClient(std::shared_ptr<backend::Client> c) {
        client = std::move(c);
        backend::Client::SetCurrent(client);
    }
    // Signs the current client in again (a client pointed elsewhere starts without a session).
    void SignInAgain() { backend::test::SignIn(h, *client, "guest-one"); }

    nlohmann::json Function(const char* name, nlohmann::json parameter = nlohmann::json::object()) {
        return backend::test::CallFunction(h, *client, name, std::move(parameter));
    }
    void Seed(const std::string& key, const std::string& value) { standIns.Seed(player, key, value); }
    void Unstore(const std::string& key) {
        standIns.backend().store().Run([&] { standIns.backend().store().RemoveUserValue(player, key); });
    }
    std::string Stored(const std::string& key) { return standIns.Stored(player, key).value_or("<absent>"); }
    void Settle() { ASSERT_TRUE(standIns.Settle(h)); }
    // Refreshes the wallet and waits for it.
    void Refresh() {
        bool done = false;
        wallet->GetUserData([&] { done = true; });
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return done; }));
        Settle();
    }
    int LogCount(const std::string& line) const {
        return static_cast<int>(std::count(h.logs().begin(), h.logs().end(), line));
    }

    engine::testing::Harness h;
    // A login scene without sign-in components of its own: the fixture's stand in for them.
    engine::testing::AssetOverlay assets{engine::testing::AssetOverlay::Fixture("accounts")};
    backend::test::StandIns standIns;
    std::shared_ptr<backend::Client> client;
    std::shared_ptr<web3::Client> web3Client;
    std::string player;
    VIP* wallet = nullptr;
    StatsDataController* stats = nullptr;
    RecordingScreens* screens = nullptr;
};
