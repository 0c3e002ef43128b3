/*
 * Checks how amounts are shortened to text and how the home screen's profile panel shows them. The
 * first two tests call the formatting functions directly; the ProfileTest ones sign in as a guest,
 * change the backend's stored values or its clock, and read the scene's texts or the log. Stored
 * values have to be seeded before the home scene is loaded again, because the panel takes them up
 * on a visit.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "accounts/AppManager.h"
#include "accounts/profile/vadazazocontroller.h"
#include "tests/accounts/SignInFixture.h"

namespace {

// A suffix starts at 900 of a unit, not at 1000, and the decimal is cut, not rounded: 999999 is
// 999.999 thousands, which passes 900, so it becomes 0.999999 million and reads "0.9M". Negative
// amounts are not shortened, infinity has its own sign and NaN reads as "0".
TEST(ScoreShowTest, ShortensByThousandsWithOneDecimalCutDown) {
    struct Case {
        float amount;
        const char* text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : std::vector<Case>{
             {0, "0"},         {450, "450"},       {899, "899"},         {900, "0.9k"},      {950, "0.9k"},
             {999, "0.9k"},    {1000, "1k"},       {1250, "1.2k"},       {13500, "13.5k"},   {500000, "500k"},
             {999999, "0.9M"}, {1e6f, "1M"},       {12345678, "12.3M"},  {1e9f, "1B"},       {1e15f, "1aa"},
             {1e30f, "1af"},   {-50, "-50"},       {-12.5f, "-12.5"},    {-1e9f, "-1000000000"},
             {std::numeric_limits<float>::max(), "340.2ah"},
             // 1E+39 is beyond single precision: it reads as infinity, which never runs past the table.
             {static_cast<float>(1e39), "\u221E"}, {inf, "\u221E"}, {-inf, "-\u221E"},
             {std::numeric_limits<float>::quiet_NaN(), "0"},
         }) {
        // The cases share one expectation line, so the trace tells which amount failed.
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(VIP::ScoreShow(c.amount), c.text);
    }
}

// The input is in smallest units: 1.5e18 / 1e18 = 1.5. Up to two decimals are kept, and the text
// has two spaces before YUX, unlike the panel's balance with one.
TEST(WalletTokensTest, EighteenDecimalBalancesShowInWholeTokens) {
    EXPECT_EQ(AppManager::WalletTokens(1.5e18), "1.5  YUX");
    EXPECT_EQ(AppManager::WalletTokens(0), "0  YUX");
    EXPECT_EQ(AppManager::WalletTokens(12.5e18), "12.5  YUX");
    EXPECT_EQ(AppManager::WalletTokens(1.23456e18), "1.23  YUX");
}

class ProfileTest : public SignInTest {
protected:
    // Another visit of the home screen, which draws the panel afresh from the stored values.
    void ReopenHome() {
        engine::SceneManager::LoadScene("MainScene");
        ASSERT_TRUE(WaitForHome());
    }
};

// The level is seeded as 3 so that the 0 read later shows a reset and not merely a missing value.
// The balances 899 and 900 lie on either side of the point where shortening begins.
TEST_F(ProfileTest, ThePanelShowsTheBalanceTheLevelAndTheWallet) {
    SignInAsGuest();
    const std::string player = Player();
    all.Seed(player, "VIP", "3");
    for (const auto& [stored, shown] : std::vector<std::pair<const char*, const char*>>{{"899", "899 YUX"}, {"900", "0.9k YUX"}}) {
        all.Seed(player, "VADAZAZO", stored);
        ReopenHome();
        EXPECT_EQ(TextOf("Canvas/home/profile/balance"), shown);
        EXPECT_EQ(TextOf("Canvas/home/profile/profile_panel/balance/amount"), shown);
        EXPECT_EQ(TextOf("Canvas/home/profile/withdraw_panel/form/balance"), shown);
    }
    // Each visit sets the level to 0: only a wallet sign-in in the running app brings a higher one.
    EXPECT_EQ(TextOf("Canvas/home/profile/vip/level"), "0");
    // The reset reaches the backend's record too, not just the text on the panel.
    EXPECT_EQ(all.Stored(player, "VIP"), "0");

    // Looked up after the last ReopenHome, so that the object belongs to the scene being read. Its
    // fields are set by hand in place of a wallet sign-in.
    AppManager* walletLink = engine::FindObjectOfType<AppManager>();
    ASSERT_NE(walletLink, nullptr);
    walletLink->contractID = "0x" + std::string(40, 'b');
    walletLink->Balance = 1.5e18;
    // Redraws in place: another visit to the home screen is not needed for the wallet's address
    // and tokens to appear.
    engine::FindObjectOfType<vadazazocontroller>()->UpdateMainSceneText();
    EXPECT_EQ(TextOf("Canvas/home/profile/profile_panel/address"), *walletLink->contractID);
    EXPECT_EQ(TextOf("Canvas/home/profile/withdraw_panel/form/address"), *walletLink->contractID);
    EXPECT_EQ(TextOf("Canvas/home/profile/profile_panel/wallet_tokens"), "1.5  YUX");
}

TEST_F(ProfileTest, TheTokenTextsCheckTheServiceDayEveryTenSeconds) {
    SignInAsGuest();
    engine::SceneManager::LoadScene("MainScene");
    h.Step(2);
    // Just past the next midnight: a new service day, while the session (a day long) still holds.
    engine::DateTime tomorrow = all.backend().Now().Date().AddDays(1).AddSeconds(30);
    // The backend's clock now stands still at 00:00:30 of the next day, while the engine's own
    // time goes on through the harness.
    all.backend().SetClock([tomorrow] { return tomorrow; });
    // Stops half a second short of the ten-second interval: a check made on every frame would have
    // logged the new day by now and failed the next line.
    h.StepSeconds(9.5f);
    EXPECT_FALSE(h.Logged("NewDayy"));
    ASSERT_TRUE(WaitFor([&] { return h.Logged("NewDayy"); }));
}

}  // namespace
