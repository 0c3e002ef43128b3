/*
 * Signs a guest in with the device's credential and settles the guest's name. Login opens the
 * sign-in with signin::Begin; from there a failure goes through signin::Stopped with a retry, and
 * a success goes through signin::EnterAccount, which starts the post-login chain. The name and the
 * kind of sign-in are kept in PlayerPrefs, so later starts reuse them.
 */
#include "accounts/signin/GetVipLevel.h"

#include "accounts/signin/FacebookManager.h"
#include "accounts/signin/SignInSteps.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/store.h"
#include "engine/device/application.h"
#include "services/backend/client.h"
#include "services/backend/guest_credential.h"

REGISTER_COMPONENT(GetVipLevel);
REGISTER_METHOD(GetVipLevel, Login);

namespace {
using engine::Debug::Log;
constexpr const char* kLoginError = "Error logging in player with custom ID:";
}  // namespace

std::string GetVipLevel::NewGuestName() {
    std::string name = "Guest";
    // Range leaves out its upper bound, so each digit has 9 values and there are 9^6 = 531441
    // names; two devices can draw the same one.
    for (int i = 0; i < 6; ++i) name += static_cast<char>('0' + engine::Random::Range(0, 9));
    return name;
}

void GetVipLevel::Login() {
    if (!signin::Begin()) return;
    // Stopped ends this sign-in before the retry can be clicked, so Login passes Begin again as on
    // a first try.
    auto retry = [handle = engine::Ref<GetVipLevel>(this)] {
        if (handle) handle->Login();
    };
    std::shared_ptr<backend::Client> client = backend::Client::Current();
    // This reason stands when there is no client, since GuestCredential is then not called.
    std::string why = "no backend service";
    std::optional<std::string> credential =
        client ? backend::GuestCredential(engine::Application::persistentDataPath(), why) : std::nullopt;
    if (!credential) {
        Log(kLoginError);
        Log(why);
        return signin::Stopped(retry);
    }
    client->LoginWithCustomID(
        *credential, true, this,
        [this](const backend::LoginResult& result) {
            PlayFabId = result.PlayFabId;
            Log("Got PlayFabID: " + PlayFabId);
            // The social id belongs to the last social sign-in, so a guest sign-in empties it.
            if (FacebookManager* social = engine::FindObjectOfType<FacebookManager>()) social->PlayFabId.clear();
            // The stored name wins even when the account is new; a name is drawn only on a device
            // that has none.
            if (engine::PlayerPrefs::HasKey(kGuestPlayerName)) {
                PlayerName = engine::PlayerPrefs::GetString(kGuestPlayerName);
            } else {
                PlayerName = NewGuestName();
                engine::PlayerPrefs::SetString(kGuestPlayerName, PlayerName);
                engine::PlayerPrefs::Save();
            }
            signin::EnterAccount(result.NewlyCreated, [this](std::function<void()> then) { setInitNewAccountData(then); });
            // Written only after the backend accepted the guest, so a failed try leaves the
            // earlier kind for SignInAgain.
            engine::PlayerPrefs::SetString("LoggedType", "Guest");
            engine::PlayerPrefs::Save();
        },
        [retry](const backend::Error& e) {
            Log(kLoginError);
            Log(e.errorMessage);
            signin::Stopped(retry);
        });
}

void GetVipLevel::setInitNewAccountData(std::function<void()> then) { signin::InitNewAccountData(this, std::move(then)); }
