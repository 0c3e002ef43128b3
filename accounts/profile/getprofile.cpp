/*
 * Fills the profile panel from the components that hold the player's data, and carries out the
 * logout. Name and picture are written once at the start, while hasToUpdated can run after each
 * balance change and passes the update on to the token texts. LogOut clears what is stored for the
 * sign-in kind and ends the backend session; AllLogOut adds the return to the login scene as its
 * last step.
 */
#include "accounts/profile/getprofile.h"

#include "accounts/StatsDataController.h"
#include "accounts/VIP.h"
#include "accounts/profile/vadazazocontroller.h"
#include "accounts/signin/FacebookManager.h"
#include "accounts/signin/GetVipLevel.h"
#include "accounts/signin/SocialSignIn.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/store.h"
#include "engine/device/application.h"
#include "engine/scene/scene_manager.h"
#include "foundation/startup/dontdestroy.h"
#include "services/backend/client.h"

REGISTER_COMPONENT(getprofile);
REGISTER_METHOD(getprofile, LoadNewScene);
REGISTER_METHOD(getprofile, AllLogOut);
REGISTER_METHOD_ARG(getprofile, OpenURL, std::string);

void getprofile::Bind(engine::Fields& f) {
    f.Field("username", username);
    f.Field("usernameprofile", usernameprofile);
    f.Field("profilePhoto", profilePhoto);
    f.Field("FBProfile", FBProfile);
    f.Field("VADAZAZO", VADAZAZO);
    f.Field("YUXTK", YUXTK);
    f.Field("VIP", VIP);
    f.Field("YUXINCRYPTO", YUXINCRYPTO);
    f.Field("connect", connect);
}

void getprofile::Start() {
    // Inside this class the plain name VIP is the text field, so the wallet's type needs the
    // leading "::".
    if (::VIP* wallet = engine::FindObjectOfType<::VIP>()) wallet->UpdateVIP(0);
    ShowNames();
    hasToUpdated();
    if (connect) connect->SetActive(false);
}

void getprofile::ShowNames() {
    std::string name;
    // Any stored kind other than "Facebook", even none, takes the guest's name. If the partner is
    // missing, the labels keep the text they had.
    if (engine::PlayerPrefs::GetString("LoggedType") == "Facebook") {
        FacebookManager* social = engine::FindObjectOfType<FacebookManager>();
        if (!social) return;
        name = social->FacebookName;
        // A picture that has not arrived yet leaves the default one.
        if (!social->sprite.empty())
            for (const auto& photo : {profilePhoto, FBProfile})
                if (photo) photo->sprite = social->sprite;
    } else {
        GetVipLevel* guest = engine::FindObjectOfType<GetVipLevel>();
        if (!guest) return;
        name = guest->PlayerName;
    }
    for (const auto& label : {username, usernameprofile})
        if (label) label->text = name;
}

void getprofile::hasToUpdated() {
    ::VIP* wallet = engine::FindObjectOfType<::VIP>();
    // Without a wallet the token texts are not updated from here either, since that call comes
    // last.
    if (!wallet) return;
    std::string text = ::VIP::ScoreShow(static_cast<float>(wallet->VADAZAZO));
    for (const auto& label : {YUXTK, VADAZAZO})
        if (label) label->text = text + " YUX";
    if (VIP) VIP->text = wallet->OwnedVIP.empty() ? "0" : wallet->OwnedVIP;
    if (auto* texts = engine::FindObjectOfType<vadazazocontroller>()) texts->UpdateMainSceneText();
}

void getprofile::LoadNewScene() { engine::SceneManager::LoadScene("MainScene"); }

void getprofile::AllLogOut() {
    LogOut([] {
        // The wallet sits on the persisting object, which outlives a scene change; left alive, it
        // would carry the old player's values into the login scene.
        if (dontdestroy* persisting = engine::FindObjectOfType<dontdestroy>()) engine::Destroy(persisting->gameObject());
        engine::SceneManager::LoadScene("LogInScene");
    });
}

void getprofile::LogOut(std::function<void()> action) {
    // Read before anything is cleared, because DeleteAll removes the stored kind too.
    std::string kind = engine::PlayerPrefs::GetString("LoggedType");
    StatsDataController* stats = engine::FindObjectOfType<StatsDataController>();
    if (kind == "Facebook") {
        if (SocialSignIn* layer = SocialSignIn::Current()) layer->LogOut();
        engine::PlayerPrefs::DeleteAll();
        if (stats) stats->DeleteGameData();
    } else if (kind == "Guest") {
        if (stats) stats->DeleteGameData();
        engine::PlayerPrefs::DeleteAll();
    } else {
        return;
    }
    // The session goes with the sign-in kind; the next sign-in opens a new one.
    if (std::shared_ptr<backend::Client> client = backend::Client::Current()) client->Logout();
    engine::PlayerPrefs::RequestDurableSave();
    // Runs last, so a scene loaded by the action finds the stored sign-in already gone.
    if (action) action();
}

void getprofile::OpenURL(const std::string& url) { engine::Application::OpenURL(url); }
