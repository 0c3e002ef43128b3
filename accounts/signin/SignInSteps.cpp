/*
 * Holds the sign-in steps both kinds share, with StatsDataController keeping track of whether one
 * is under way. A caller that got true from Begin must finish through Stopped or EnterAccount, or
 * later sign-ins stay blocked.
 */
#include "accounts/signin/SignInSteps.h"

#include "accounts/AccountScreens.h"
#include "accounts/StatsDataController.h"
#include "accounts/signin/FacebookManager.h"
#include "accounts/signin/GetVipLevel.h"
#include "engine/core/log.h"
#include "engine/data/store.h"
#include "services/backend/client.h"

namespace signin {

using engine::Debug::Log;

StatsDataController* Stats() {
    StatsDataController* stats = engine::FindObjectOfType<StatsDataController>();
    if (!stats) Log("no player-data service; nobody can sign in");
    return stats;
}

bool Begin() {
    StatsDataController* stats = Stats();
    return stats && stats->BeginSignIn();
}

void Stopped(std::function<void()> retry) {
    // Ended before the screen is told, so a retry offered there can pass Begin.
    if (StatsDataController* stats = engine::FindObjectOfType<StatsDataController>()) stats->EndSignIn();
    if (auto* screen = engine::FindObjectOfType<PostLoginScreen>()) screen->ShowSignInFailed(std::move(retry));
}

void InitNewAccountData(engine::Component* owner, std::function<void()> then) {
    std::shared_ptr<backend::Client> client = backend::Client::Current();
    if (!client) {
        Log("Error no backend service");
        // All three outcomes run `then`, because it starts the post-login chain and the player
        // would otherwise be left waiting.
        if (then) then();
        return;
    }
    client->ExecuteCloudScript(
        backend::fn::InitAccount, nlohmann::json::object(), owner,
        [then](const nlohmann::json&) {
            Log("User Data Updated");
            if (then) then();
        },
        [then](const backend::Error& e) {
            Log("Error" + e.errorMessage + e.error);
            if (then) then();
        });
}

void EnterAccount(bool newlyCreated, const std::function<void(std::function<void()>)>& setInitNewAccountData) {
    // Finds the service when it runs and captures nothing, since for a new account that is after
    // the server's answer.
    auto loadData = [] {
        if (StatsDataController* stats = Stats()) stats->LoadData();
    };
    if (newlyCreated) {
        Log("(new account guest)");
        // The chain reads the account's values, so it waits for them to be written.
        setInitNewAccountData(loadData);
    } else {
        loadData();
        Log("(existing account)");
    }
}

bool SignInAgain() {
    std::string kind = engine::PlayerPrefs::GetString("LoggedType");
    if (kind == "Facebook") {
        FacebookManager* social = engine::FindObjectOfType<FacebookManager>();
        if (!social) Log("no social sign-in in this scene");
        else social->FBLogin();
        // True means the component was found and asked, not that the sign-in succeeded; a stored
        // kind without its component gives false.
        return social;
    }
    if (kind == "Guest") {
        GetVipLevel* guest = engine::FindObjectOfType<GetVipLevel>();
        if (!guest) Log("no guest sign-in in this scene");
        else guest->Login();
        return guest;
    }
    return false;
}

}  // namespace signin
