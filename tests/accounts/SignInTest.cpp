#include <gmock/gmock.h>

#include <regex>

#include "accounts/AccountScreens.h"
#include "engine/core/time.h"
#include "engine/render/runtime_sprites.h"
#include "engine/ui/button.h"
#include "tests/accounts/SignInFixture.h"

namespace {

using ::testing::MatchesRegex;

TEST_F(SignInTest, AFirstStartOffersTheChoiceAndAGuestSignInReachesTheHome) {
    StartApp();
    // The login scene is open but its reveal is still running, so the button exists and is locked;
    // the wait below turns both this and the spinner round.
    EXPECT_FALSE(Find("Canvas/panel/guest")->GetComponent<engine::Button>()->interactable);
    EXPECT_TRUE(Shown("Canvas/panel/spinner"));
    WaitForChoice();
    EXPECT_TRUE(Find("Canvas/panel/guest")->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(Shown("Canvas/panel/spinner"));
    EXPECT_TRUE(Shown("Canvas/panel/social_caption/social"));
    EXPECT_TRUE(h.Logged("doesnot support platform"));
    EXPECT_EQ(Scene(), "LogInScene");  // nothing happens until the player chooses

    Tap("Canvas/panel/guest");
    ASSERT_TRUE(WaitForScene("MainScene"));
    std::string player = Player();
    ASSERT_FALSE(player.empty());
    EXPECT_EQ(engine::PlayerPrefs::GetString("LoggedType"), "Guest");
    std::string name = engine::PlayerPrefs::GetString("GuestPlayerName");
    // Six digits from 0 to 8: Guest120458 passes, Guest129458 does not.
    EXPECT_TRUE(std::regex_match(name, std::regex("Guest[0-8]{6}"))) << name;
    // A new account has these written as the text 0, not left out. They are read as soon as the
    // home scene is active, so they must have been stored before the chain opened it.
    for (const char* key : {"VIP", "YUX", "VADAZAZO", "DailyToken"}) EXPECT_EQ(all.Stored(player, key), "0") << key;
    // The chain starts once the new account's values are written.
    EXPECT_GE(LogAt("(new account guest)"), 0);
    EXPECT_LT(LogAt("User Data Updated"), LogAt("PlayFab: Getting player profile..."));
    // Together with the next line this completes what WaitForHome does; the scene was awaited on
    // its own above so that the stored values could be checked first.
    ASSERT_TRUE(all.Settle(h));
    h.StepSeconds(0.6f);
    EXPECT_EQ(TextOf("Canvas/home/profile/name"), name);
    EXPECT_EQ(TextOf("Canvas/home/profile/balance"), "0 YUX");
    EXPECT_EQ(TextOf("Canvas/home/profile/vip/level"), "0");
}

TEST_F(SignInTest, TheNextStartSignsTheGuestInAgainByItself) {
    SignInAsGuest();
    std::string player = Player();
    std::string name = engine::PlayerPrefs::GetString("GuestPlayerName");
    // The restart logs the client out, so the stored kind and the device's data have to lead to a
    // real second sign-in. The single existing-account line shows that it found the first account
    // again.
    RestartApp();
    ASSERT_TRUE(WaitForScene("MainScene"));  // without a tap
    EXPECT_EQ(Player(), player);
    EXPECT_EQ(engine::FindObjectOfType<GetVipLevel>()->PlayerName, name);
    EXPECT_EQ(LogCount("(existing account)"), 1);
}

TEST_F(SignInTest, ASocialSignInAsksForConsentAndBringsTheNameAndPicture) {
    // The time scale is shared by the whole process, so it gets a known value here; the dialog's 0
    // and the return to 1 are checked against it.
    engine::Time::timeScale = 1;
    StartApp();
    WaitForChoice();
    Tap("Canvas/panel/social_caption/social");
    ASSERT_TRUE(WaitFor([&] { return Consent() != nullptr; }));
    EXPECT_EQ(TextOf("social_consent/panel/continue/label"), "Continue as Alex");
    EXPECT_EQ(engine::Time::timeScale, 0);  // the dialog covers the game
    Tap("social_consent/panel/continue");
    ASSERT_TRUE(WaitForScene("MainScene"));
    // The game runs on at the speed it had before the dialog.
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("LoggedType"), "Facebook");
    FacebookManager* social = engine::FindObjectOfType<FacebookManager>();
    // Both can arrive after the home screen has opened, so its scene being active is not enough to
    // go on.
    ASSERT_TRUE(WaitFor([&] { return !social->FacebookName.empty() && !social->sprite.empty(); }));
    EXPECT_EQ(social->FacebookName, "Alex");
    std::shared_ptr<const engine::RuntimeSprites::Pixels> picture = engine::RuntimeSprites::Find(social->sprite);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 200);
    EXPECT_EQ(picture->height, 200);
    for (const char* permission : {"public_profile", "email", "user_friends"}) EXPECT_EQ(LogCount(permission), 1);
    EXPECT_FALSE(social->PlayFabId.empty());
    EXPECT_EQ(all.Stored(social->PlayFabId, "VADAZAZO"), "0");
    // No log line carries the access token.
    const std::string& token = layer->CurrentAccessToken()->TokenString;
    for (const std::string& line : h.logs()) EXPECT_EQ(line.find(token), std::string::npos) << line;

    // The home screen shown again shows them.
    ASSERT_TRUE(all.Settle(h));
    engine::SceneManager::LoadScene("MainScene");
    h.Step(3);
    EXPECT_EQ(TextOf("Canvas/home/profile/name"), "Alex");
    // The sprite string is the key under which RuntimeSprites holds the pixels, so equal strings
    // mean that the bar shows the picture checked above.
    EXPECT_EQ(Find("Canvas/home/profile/photo")->GetComponent<engine::Image>()->sprite, social->sprite);
}

TEST_F(SignInTest, AnotherPlayersPictureIsAskedForOnlyByAGraphId) {
    StartApp();
    SignInWithSocial();
    FacebookManager* social = engine::FindObjectOfType<FacebookManager>();
    std::string mine = social->sprite;
    social->getOpponentProfilePicture("1/../../debug_token?input_token=x");
    // No frame has run since the call, so the id is turned down inside the call itself. Only
    // digits such as those below lead to a new picture.
    EXPECT_TRUE(h.Logged("not a graph id"));
    social->getOpponentProfilePicture("100000000000001");
    ASSERT_TRUE(WaitFor([&] { return social->sprite != mine; }));
    EXPECT_EQ(engine::RuntimeSprites::Find(mine), nullptr);  // the one it replaced is let go
    ASSERT_NE(engine::RuntimeSprites::Find(social->sprite), nullptr);
}

TEST_F(SignInTest, ADeclinedConsentChangesNothingAndAnotherSignInMayFollow) {
    StartApp();
    WaitForChoice();
    Tap("Canvas/panel/social_caption/social");
    ASSERT_TRUE(WaitFor([&] { return Consent() != nullptr; }));
    Tap("social_consent/panel/cancel");
    h.Step(3);
    EXPECT_TRUE(h.Logged("User cancelled login"));
    EXPECT_EQ(Consent(), nullptr);
    // With no kind stored, the next start offers the choice again instead of signing in by itself.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LoggedType"));
    EXPECT_FALSE(Shown("Canvas/failed"));
    EXPECT_EQ(engine::Time::timeScale, 1);
    // A guest sign-in that now reaches the home shows that the cancelled one did not leave the
    // choice blocked.
    Tap("Canvas/panel/guest");
    ASSERT_TRUE(WaitForScene("MainScene"));
}

TEST_F(SignInTest, OneSignInAtATime) {
    StartApp();
    WaitForChoice();
    // The taps are queued without the frames that the Tap helper runs after each one, so the later
    // two meet a sign-in already begun. One account, one chain and no consent dialog must come of
    // the three.
    input.Tap("Canvas/panel/guest").Tap("Canvas/panel/guest").Tap("Canvas/panel/social_caption/social");
    h.Step(8);
    ASSERT_TRUE(WaitForScene("MainScene"));
    EXPECT_EQ(LogCount("(new account guest)"), 1);
    EXPECT_EQ(LogCount("PlayFab: Getting player profile..."), 1);
    EXPECT_EQ(Consent(), nullptr);
}

TEST_F(SignInTest, AFailedBackendSaysSoAndTheRetrySignsIn) {
    StartApp();
    WaitForChoice();
    backend::Endpoints unreachable = backendClient->endpoints();
    unreachable.url = unreachable.operatorsUrl = "http://127.0.0.1:1";
    backend::Client::SetCurrent(std::make_shared<backend::Client>(unreachable, &all.http()));
    Tap("Canvas/panel/guest");
    ASSERT_TRUE(WaitFor([&] { return Shown("Canvas/failed"); }));
    EXPECT_FALSE(Shown("Canvas/loading"));
    // The kind is stored only by a sign-in that succeeds; a failed one must not make the next
    // start try it unasked.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LoggedType"));

    // The backend answers now, but the operators' server fails once: the chain stops after the
    // loading dialog, which goes away again.
    backend::test::FaultyProxy operators(all.Url("operators"));
    operators.Arm("/GetUserAccountInfo", backend::test::Fault::Error);
    backend::Endpoints flaky = backendClient->endpoints();
    flaky.operatorsUrl = operators.Url();
    backend::Client::SetCurrent(std::make_shared<backend::Client>(flaky, &all.http()));
    Tap("Canvas/failed/box/retry");
    // Checked before the wait, because a box still standing from the first failure would end that
    // wait at once.
    EXPECT_FALSE(Shown("Canvas/failed"));
    ASSERT_TRUE(WaitFor([&] { return Shown("Canvas/failed"); }));
    EXPECT_TRUE(h.Logged("PlayFab: sign-in stopped at the account information"));
    EXPECT_FALSE(Shown("Canvas/loading"));
    EXPECT_EQ(Scene(), "LogInScene");

    Tap("Canvas/failed/box/retry");
    ASSERT_TRUE(WaitForScene("MainScene"));
    EXPECT_EQ(LogCount("(existing account)"), 0);  // the session held: no new sign-in
}

TEST_F(SignInTest, ARetryAfterAnExpiredSessionSignsInAgainAsTheSameAccount) {
    StartApp();
    WaitForChoice();
    // The profile's answer is held back; meanwhile the session runs out, so the chain stops at a
    // step the service refuses.
    backend::test::FaultyProxy slow(all.Url("backend"));
    slow.Arm("/Client/GetPlayerProfile", backend::test::Fault::Stall);
    backend::Endpoints held = backendClient->endpoints();
    held.url = slow.Url();
    // Only the main backend goes through the proxy; the operators' address stays as it was.
    backend::Client::SetCurrent(std::make_shared<backend::Client>(held, &all.http()));
    Tap("Canvas/panel/guest");
    // The sign-in itself passes through the proxy unharmed and the count reaches one at the held
    // profile request, so the player's id is known by now.
    ASSERT_TRUE(WaitFor([&] { return slow.served() == 1; }));
    std::string player = Player();
    ASSERT_FALSE(player.empty());
    // One hour past the default session length, counted from the service's present time. The clock
    // then stands still at that moment, so the session opened by the retry does not run out as
    // well.
    engine::DateTime later = all.backend().Now().AddSeconds(backend::StandInConfig{}.sessionSeconds + 3600);
    all.backend().SetClock([later] { return later; });
    ASSERT_TRUE(WaitFor([&] { return Shown("Canvas/failed"); }));
    EXPECT_EQ(Scene(), "LogInScene");

    Tap("Canvas/failed/box/retry");
    ASSERT_TRUE(WaitForHome());
    EXPECT_EQ(Player(), player);
    // The first sign-in made the account and the retry found it, hence exactly one such line.
    EXPECT_EQ(LogCount("(existing account)"), 1);
    EXPECT_EQ(TextOf("Canvas/home/profile/name"), engine::PlayerPrefs::GetString("GuestPlayerName"));
}

TEST_F(SignInTest, ASocialReLoginWaitsForTheSignInLayerToStart) {
    // Stands for an earlier social sign-in. The consent dialog then opens without a tap, although
    // the layer had not started when the app did.
    engine::PlayerPrefs::SetString("LoggedType", "Facebook");
    StartApp();  // the layer is new and starts while the login scene opens
    ASSERT_TRUE(WaitFor([&] { return Consent() != nullptr; }));
    Tap("social_consent/panel/continue");
    ASSERT_TRUE(WaitForScene("MainScene"));
}

// Logging out needs the home screen open with its cover gone, since it goes through the profile
// bar and the panel's button.
class LogoutTest : public SignInTest {
protected:
    // The profile bar, its panel's logout button, and the way back to the login scene.
    void LogOut() {
        Tap("Canvas/home/profile");
        h.StepSeconds(0.4f);
        Tap("Canvas/DialogLayer/mask/profile_panel/logout");
        ASSERT_TRUE(WaitForScene("LogInScene"));
        h.Step(2);
    }
};

// Logout goes by the sign-in kind, clears the store and returns to a fresh login scene.
TEST_F(LogoutTest, LogoutByKind) {
    SignInAsGuest();
    std::string player = Player();
    std::string name = engine::PlayerPrefs::GetString("GuestPlayerName");
    // Turns false once its object is destroyed, which proves that logout tears the old objects
    // down and does not carry them into the new login scene.
    engine::Ref<VIP> oldWallet(engine::FindObjectOfType<VIP>());
    LogOut();
    EXPECT_FALSE(oldWallet);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LoggedType"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("GuestPlayerName"));
    WaitForChoice();
    Tap("Canvas/panel/guest");
    ASSERT_TRUE(WaitForHome());
    EXPECT_EQ(Player(), player);  // the device's account stays
    // The name was cleared with the store and drawn anew, while the account hangs on the device
    // and stays the same.
    EXPECT_NE(engine::PlayerPrefs::GetString("GuestPlayerName"), name);

    LogOut();

    // After a social sign-in the layer signs out too.
    SignInWithSocial();
    ASSERT_TRUE(layer->IsLoggedIn());
    LogOut();
    EXPECT_FALSE(layer->IsLoggedIn());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LoggedType"));

    // With no sign-in kind stored the button does nothing.
    WaitForChoice();
    Tap("Canvas/panel/guest");
    ASSERT_TRUE(WaitForHome());
    // Only the kind is removed; the guest's name stays, to show below whether the store was
    // cleared.
    engine::PlayerPrefs::DeleteKey("LoggedType");
    Tap("Canvas/home/profile");
    h.StepSeconds(0.4f);
    Tap("Canvas/DialogLayer/mask/profile_panel/logout");
    // Nothing is expected to happen, so there is no condition to wait for: a few frames run and
    // the scene and the name must be as before.
    h.Step(5);
    EXPECT_EQ(Scene(), "MainScene");
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("GuestPlayerName"));
}

}  // namespace
