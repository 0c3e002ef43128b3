// Headless pictures of the login scene, the consent dialog, the profile bar and panel and the
// withdraw form, in English and in a long-text language, for a person to look at; a few pixels are
// checked.
#include <gmock/gmock.h>

#include "accounts/AppManager.h"
#include "accounts/profile/vadazazocontroller.h"
#include "foundation/language/Language.h"
#include "tests/accounts/SignInFixture.h"

namespace {

// Takes its shots through one 450 by 800 headless display shared by a test's steps. A shot renders
// the scene as it stands and runs no frames itself, so whatever a tap or a seeded value changes
// must be stepped or waited for first.
class AccountScreensTest : public SignInTest {
protected:
    void SetLanguage(int code) {
        Language::GetInstance().Set(code);
        // Two frames for the open screens to take up the new language before the next shot.
        h.Step(2);
    }
    // The home screen drawn afresh from what the player has now, and its profile panel.
    void OpenProfilePanel() {
        engine::SceneManager::LoadScene("MainScene");
        ASSERT_TRUE(WaitForHome());
        Tap("Canvas/home/profile");
        h.StepSeconds(0.4f);
    }
    Pictures pictures;
};

TEST_F(AccountScreensTest, TheLoginScene) {
    StartApp();
    // Taken before the panel's reveal ends, so it catches the loading state and not the choice.
    pictures.Shot("login_loading");
    WaitForChoice();
    pictures.Shot("login_choice_en");
    // The guest button's green at its middle, not the background.
    engine::Color guest = pictures.display()->ReadPixel({360, 440});
    // On the 450 by 800 picture x 360 is four fifths of the width and y 440 is 55 percent of the
    // height. If the button moves, this point has to move with it.
    EXPECT_GT(guest.g, 0.6f);
    EXPECT_LT(guest.r, 0.3f);
    for (auto [code, tag] : {std::pair{Language::kRussian, "ru"}, {Language::kJapanese, "ja"}}) {
        SetLanguage(code);
        pictures.Shot(std::string("login_choice_") + tag);
    }
    SetLanguage(Language::kRussian);
    Tap("Canvas/panel/social_caption/social");
    ASSERT_TRUE(WaitFor([&] { return Consent() != nullptr; }));
    pictures.Shot("consent_ru");
    // Cancelling leaves the player signed out at the choice, so the dialog can be opened once more
    // in the other language.
    Tap("social_consent/panel/cancel");
    SetLanguage(Language::kEnglish);
    Tap("Canvas/panel/social_caption/social");
    ASSERT_TRUE(WaitFor([&] { return Consent() != nullptr; }));
    pictures.Shot("consent_en");
    Tap("social_consent/panel/cancel");

    backend::Endpoints unreachable = backendClient->endpoints();
    unreachable.url = "http://127.0.0.1:1";
    // Replaces the client for the rest of the test, so it comes after the pictures that need no
    // failure.
    backend::Client::SetCurrent(std::make_shared<backend::Client>(unreachable, &all.http()));
    Tap("Canvas/panel/guest");
    ASSERT_TRUE(WaitFor([&] { return Shown("Canvas/failed"); }));
    pictures.Shot("signin_failed_en");
    SetLanguage(Language::kRussian);
    pictures.Shot("signin_failed_ru");
}

TEST_F(AccountScreensTest, TheProfileBarAndPanelOfAGuest) {
    SignInAsGuest();
    // Needs a signed-in player, as Player() is empty before that.
    all.Seed(Player(), "VADAZAZO", "12345678");
    OpenProfilePanel();
    pictures.Shot("profile_panel_guest_en");
    Tap("Canvas/DialogLayer/mask/profile_panel/close");
    h.StepSeconds(0.3f);
    pictures.Shot("home_profile_bar_en");
    SetLanguage(Language::kRussian);
    pictures.Shot("profile_panel_guest_ru");
}

TEST_F(AccountScreensTest, TheProfileOfASocialPlayerWithAWallet) {
    StartApp();
    SignInWithSocial();
    FacebookManager* social = engine::FindObjectOfType<FacebookManager>();
    // The name and the picture can arrive after the home screen opens; the bar is drawn with them
    // only if both are there before the reload.
    ASSERT_TRUE(WaitFor([&] { return !social->sprite.empty() && !social->FacebookName.empty(); }));
    OpenProfilePanel();
    Tap("Canvas/DialogLayer/mask/profile_panel/close");
    h.StepSeconds(0.3f);
    AppManager* walletLink = engine::FindObjectOfType<AppManager>();
    walletLink->contractID = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";
    walletLink->Balance = 12.5e18;
    // The wallet's values were set by hand on the component, so the home's texts are refreshed by
    // hand too.
    engine::FindObjectOfType<vadazazocontroller>()->UpdateMainSceneText();
    pictures.Shot("home_profile_bar_social");
    // The panel is opened a second time because the first opening came before the wallet's values
    // were set.
    Tap("Canvas/home/profile");
    h.StepSeconds(0.4f);
    pictures.Shot("profile_panel_social_en");
    SetLanguage(Language::kJapanese);
    pictures.Shot("profile_panel_social_ja");
}

TEST_F(AccountScreensTest, TheWithdrawForm) {
    SignInAsGuest();
    all.Seed(Player(), "VADAZAZO", "250000");
    // Whatever its key says, the value works as a lower bound here: with 100000 set, 99999 is
    // refused and 150000 goes through.
    all.SeedTitle("maxwithdrawnamount", "100000");
    OpenProfilePanel();
    Tap("Canvas/DialogLayer/mask/profile_panel/withdraw");
    h.StepSeconds(0.4f);
    pictures.Shot("withdraw_form_en");
    TypeInto("Canvas/DialogLayer/mask/withdraw_panel/form/amount", "99999");
    Tap("Canvas/DialogLayer/mask/withdraw_panel/form/send");
    ASSERT_TRUE(WaitFor([&] { return TextOf("Canvas/DialogLayer/mask/withdraw_panel/form/message") ==
                                     Language::GetText("TXT_NO_90023"); }));
    pictures.Shot("withdraw_refused_en");
    SetLanguage(Language::kRussian);
    // Sent again so that the refusal is written in the new language; the wait looks the expected
    // text up in the current language too.
    Tap("Canvas/DialogLayer/mask/withdraw_panel/form/send");
    ASSERT_TRUE(WaitFor([&] { return TextOf("Canvas/DialogLayer/mask/withdraw_panel/form/message") ==
                                     Language::GetText("TXT_NO_90023"); }));
    pictures.Shot("withdraw_refused_ru");
    Tap("Canvas/DialogLayer/mask/withdraw_panel/form/amount");
    // Enough to empty the field of 99999; a digit left over would join the 150000 typed next.
    for (int i = 0; i < 6; ++i) input.Key(engine::KeyCode::Backspace);
    h.Step(14);
    input.Type("150000");
    h.Step(2);
    Tap("Canvas/DialogLayer/mask/withdraw_panel/form/send");
    ASSERT_TRUE(WaitFor([&] { return Shown("Canvas/DialogLayer/mask/withdraw_panel/done"); }));
    ASSERT_TRUE(all.Settle(h));
    pictures.Shot("withdraw_done_ru");
}

}  // namespace
