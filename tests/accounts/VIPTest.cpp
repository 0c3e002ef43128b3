#include "AccountsFixture.h"
#include "accounts/TokenMoments.h"
#include "games/line_connect/menu/G3WinDialog.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "games/number_merge/game2/G2BoardGenerator.h"

namespace {

using engine::PlayerPrefs;

TEST_F(AccountsTest, RefreshMirrorsTheStoredEconomyAndReadsAbsentKeysAsZero) {
    // The text stands for 1.234568 × 10,000,000, so the wallet must read exactly 12345680.
    Seed("VADAZAZO", "1.234568E+07");  // a balance written in the old exponent form
    Refresh();
    EXPECT_EQ(wallet->OwnedVIP, "0");
    EXPECT_EQ(wallet->YUX, 0);
    EXPECT_EQ(wallet->VADAZAZO, 12345680);
    EXPECT_EQ(wallet->ContractID, "0x5f1d0c3a9e7b42c6a8d1e0f3b7c9a2d4e6f80135");

    // A player whose starting values are not written yet reads zeros instead of stalling.
    UseClient(standIns.NewClient());
    backend::test::SignIn(h, *client, "guest-fresh");
    Refresh();
    EXPECT_EQ(wallet->OwnedVIP, "0");
    EXPECT_EQ(wallet->VADAZAZO, 0);
}

TEST_F(AccountsTest, RefreshStopsAtAValueThatIsNotANumber) {
    Seed("VIP", "2");
    Seed("YUX", "lots");
    bool completed = false;
    // The values are taken one after another: the level is already in its field when the second
    // value fails to parse, so it stays at 2. The completion callback is then never run, so a
    // caller must not count on it for cleanup.
    wallet->GetUserData([&] { completed = true; });
    Settle();
    EXPECT_FALSE(completed);
    EXPECT_EQ(wallet->OwnedVIP, "2");
    EXPECT_TRUE(h.Logged("Data updated error"));
}

TEST_F(AccountsTest, ALevelSetAddsItsBonusTwiceAndRefillsForTheNewLevel) {
    // A leftover count of credits at level 3. Setting the level puts it back to 0, and the default
    // of -1 in the later check tells a written 0 from a removed key.
    PlayerPrefs::SetInt("VIP3", 777);
    // The amount is in the token's smallest unit: 250 followed by 24 zeros, divided by 10^18, is
    // 250,000,000 tokens, which earns level 3. The bonus of 10,000,000 added twice gives the
    // 20000000 below.
    LinkWallet("250000000000000000000000000");
    wallet->UpdateVIP(3);
    Settle();
    EXPECT_EQ(Stored("VIP"), "3");
    EXPECT_EQ(Stored("YUX"), "20000000");
    EXPECT_EQ(Stored("DailyToken"), "25000");
    EXPECT_EQ(PlayerPrefs::GetInt("VIP3", -1), 0);
    EXPECT_EQ(wallet->OwnedVIP, "3");
    EXPECT_EQ(wallet->DailyRate, 25000);
    EXPECT_EQ(LogCount("VIP ALINDI 3"), 1);
    EXPECT_EQ(LogCount("Succesful"), 2);
    EXPECT_EQ(LogCount("updated"), 2);
    EXPECT_GE(screens->profileRedraws, 2);
}

TEST_F(AccountsTest, ALevelAskedForIsSetOnlyAsTheLinkedWalletEarnsIt) {
    // No wallet is linked yet, so the request is refused and the stored level stays 0. Once one is
    // linked, its balance decides and the 4 asked for is not used.
    wallet->UpdateVIP(4);
    Settle();
    EXPECT_EQ(Stored("VIP"), "0");
    EXPECT_TRUE(h.Logged("VIP ALINAMADI"));

    LinkWallet("50000000000000000000000000");  // 50,000,000 tokens: level 2
    wallet->UpdateVIP(4);
    Settle();
    EXPECT_EQ(Stored("VIP"), "2");
    EXPECT_EQ(LogCount("VIP ALINDI 2"), 1);
    EXPECT_EQ(wallet->OwnedVIP, "2");
}

TEST_F(AccountsTest, LevelZeroAddsNoBonusKeepsTheBudgetAndEarnsNothing) {
    // A budget other than 0 shows that level 0 leaves it alone, where a refill would have replaced
    // it. The credit that follows pays nothing although 70 is left, because the level itself earns
    // nothing.
    Seed("DailyToken", "70");
    wallet->UpdateVIP(0);
    Settle();
    EXPECT_EQ(Stored("YUX"), "0");
    EXPECT_EQ(Stored("DailyToken"), "70");
    wallet->SetTokenDef();
    Settle();
    EXPECT_EQ(Stored("VADAZAZO"), "0");
}

TEST_F(AccountsTest, AnEmptyBudgetRefusesTheCreditAndBlocksRefillsForTheDay) {
    Seed("VIP", "2");
    Refresh();
    wallet->SetTokenDef();
    Settle();
    EXPECT_EQ(Stored("VADAZAZO"), "0");
    EXPECT_EQ(LogCount("Limit"), 1);
    // The refusal leaves this mark on the device. The level set below finds it and skips the
    // refill, so running out of budget cannot be undone by setting the level again.
    EXPECT_EQ(PlayerPrefs::GetInt(VIP::DAILY_RATE_COUNT), 1);

    LinkWallet("50000000000000000000000000");
    wallet->UpdateVIP(2);
    Settle();
    EXPECT_EQ(Stored("YUX"), "4000000");  // the bonus still comes
    EXPECT_EQ(Stored("DailyToken"), "0");  // the refill does not
}

TEST_F(AccountsTest, ACreditIsPaidInFullWhileAnyBudgetIsLeft) {
    Seed("VIP", "2");
    Seed("DailyToken", "50");
    Refresh();
    wallet->SetTokenDef();
    Settle();
    // Level 2 earns 450 a time. The budget only has to be above zero, it need not cover the
    // credit: 50 - 450 leaves -400, and the next credit is refused because -400 is not above zero.
    EXPECT_EQ(Stored("VADAZAZO"), "450");
    EXPECT_EQ(Stored("DailyToken"), "-400");
    EXPECT_EQ(PlayerPrefs::GetInt("VIP2"), 450);
    EXPECT_EQ(wallet->DailyRate, -400);
    EXPECT_EQ(LogCount("Succesful VADAZAZO"), 1);
    EXPECT_EQ(screens->tokenRedraws, 1);

    wallet->SetTokenDef();
    Settle();
    EXPECT_EQ(Stored("VADAZAZO"), "450");
    EXPECT_EQ(LogCount("Limit"), 1);
}

TEST_F(AccountsTest, ThreeTokenMomentsOfOneMoveCreditExactlyThreeTimes) {
    Seed("VIP", "3");
    Seed("DailyToken", "25000");
    Refresh();
    accounts::ConnectTokenMoments();
    // The three calls go out with no settling between them. A credit worked out from a balance
    // read beforehand would overwrite another one; instead all three count: 3 × 2500 = 7500, and
    // 25000 - 7500 = 17500 of the budget remains.
    for (int i = 0; i < 3; ++i) Game1DataLoader::CallSetTokenDef();
    Settle();
    Game1DataLoader::SetTokenDefHook = nullptr;
    G2BoardGenerator::SetTokenDefHook = nullptr;
    EXPECT_EQ(Stored("VADAZAZO"), "7500");
    EXPECT_EQ(Stored("DailyToken"), "17500");
    EXPECT_EQ(PlayerPrefs::GetInt("VIP3"), 7500);
}

TEST_F(AccountsTest, GameThreesTokenMomentCreditsThroughTheWallet) {
    Seed("VIP", "3");
    Seed("DailyToken", "25000");
    Refresh();
    accounts::ConnectTokenMoments();
    G3WinDialog::CallSetTokenDef();
    Settle();
    G3WinDialog::SetTokenDefHook = nullptr;
    Game1DataLoader::SetTokenDefHook = nullptr;
    EXPECT_EQ(Stored("VADAZAZO"), "2500");
}

TEST_F(AccountsTest, ATokenMomentWithoutAWalletCreditsNothingAndTheGameGoesOn) {
    accounts::ConnectTokenMoments();
    // The wallet goes away after the hooks are connected, so each game meets the missing wallet
    // only at the moment of its call.
    engine::DestroyImmediate(wallet->gameObject());
    EXPECT_NO_THROW(Game1DataLoader::CallSetTokenDef());
    EXPECT_FALSE(G2BoardGenerator::CallSetTokenDef());  // game 2 keeps its points for the next try
    EXPECT_NO_THROW(G3WinDialog::CallSetTokenDef());
    // The hooks are static and outlive the fixture, so a later test would still find them
    // connected.
    Game1DataLoader::SetTokenDefHook = nullptr;
    G2BoardGenerator::SetTokenDefHook = nullptr;
    G3WinDialog::SetTokenDefHook = nullptr;
    Settle();
    EXPECT_EQ(Stored("VADAZAZO"), "0");
}

TEST_F(AccountsTest, GameTwosTokenMomentCreditsThroughTheWallet) {
    Seed("VIP", "3");
    Seed("DailyToken", "25000");
    Refresh();
    accounts::ConnectTokenMoments();
    // True tells game 2 that its points were turned into a credit; without a wallet the same call
    // gives false.
    EXPECT_TRUE(G2BoardGenerator::CallSetTokenDef());
    Settle();
    G2BoardGenerator::SetTokenDefHook = nullptr;
    Game1DataLoader::SetTokenDefHook = nullptr;
    EXPECT_EQ(Stored("VADAZAZO"), "2500");
}

TEST_F(AccountsTest, ATokenMomentDuringARefillLosesNeither) {
    Seed("VIP", "2");
    Seed("DailyToken", "100");
    Refresh();
    // Both calls are out at once. A refill sets the budget to 4500 instead of adding to it: with
    // the credit last, 4500 - 450 = 4050; with the credit first, 100 - 450 = -350 is replaced by
    // 4500.
    wallet->CalculateCurrencyByVıp(true, [] {});
    wallet->SetTokenDef();
    Settle();
    EXPECT_EQ(Stored("VADAZAZO"), "450");
    // Credit then refill, or refill then credit: either way both happened, each once.
    EXPECT_THAT(Stored("DailyToken"), ::testing::AnyOf("4500", "4050"));
}

TEST_F(AccountsTest, ADebitBeyondTheBalanceOrBelowZeroIsRefused) {
    Seed("VADAZAZO", "1000");
    Refresh();
    std::vector<bool> outcomes;
    // From 1000, taking 400 leaves 600, which 700 exceeds. A debit of -5 would raise the balance
    // if it were let through. Settling in each round makes the next debit meet the new balance.
    for (int amount : {400, 700, -5}) {
        wallet->UpdateUserCurrencyToken2(amount, [&](bool debited) { outcomes.push_back(debited); });
        Settle();
    }
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Stored("VADAZAZO"), "600");
    EXPECT_EQ(wallet->VADAZAZO, 600);
    EXPECT_EQ(screens->tokenRedraws, 1);
}

TEST_F(AccountsTest, BalancesAreWrittenAsExactWholeNumbers) {
    Seed("VIP", "5");
    Seed("DailyToken", "300000");
    Seed("VADAZAZO", "12345678");
    Refresh();
    wallet->SetTokenDef();
    Settle();
    // 12345678 + 30000 for level 5. In the exponent form with seven digits this would be stored as
    // 1.237568E+07 and read back as 12375680, two tokens too many.
    EXPECT_EQ(Stored("VADAZAZO"), "12375678");
    EXPECT_EQ(wallet->VADAZAZO, 12375678);
}

TEST_F(AccountsTest, AFailedCreditChangesNothingAndADroppedOneIsAppliedOnce) {
    Seed("VIP", "2");
    Seed("DailyToken", "1000");
    backend::test::FaultyProxy proxy(standIns.backend().Url());
    UseClient(standIns.NewClient(proxy.Url(), "", std::chrono::milliseconds(600)));
    SignInAgain();
    Refresh();

    // This fault answers with an error before the credit is applied, so the balance and the
    // device's count both stay at 0.
    proxy.Arm("/Client/ExecuteCloudScript", backend::test::Fault::Error, 1, "CreditToken");
    wallet->SetTokenDef();
    Settle();
    EXPECT_EQ(Stored("VADAZAZO"), "0");
    EXPECT_EQ(PlayerPrefs::GetInt("VIP2"), 0);

    for (auto fault : {backend::test::Fault::Drop, backend::test::Fault::Stall}) {
        proxy.Arm("/Client/ExecuteCloudScript", fault, 1, "CreditToken");
        wallet->SetTokenDef();
        Settle();
        engine::testing::PumpFor(h, 1.0);  // past the stall: nothing arrives late or twice
    }
    EXPECT_EQ(proxy.served(), 3);
    // Two credits of 450 make 900 and take the budget from 1000 to 100. Sending a credit again
    // after its answer was lost would show here as 1350 or more.
    EXPECT_EQ(Stored("VADAZAZO"), "900");  // the server applied each once; the client saw failures
    EXPECT_EQ(Stored("DailyToken"), "100");
    // The device's count and the redraw follow only an answer the client has seen, so they stay
    // behind the server after a lost one.
    EXPECT_EQ(PlayerPrefs::GetInt("VIP2"), 0);
    EXPECT_EQ(screens->tokenRedraws, 0);
}

}  // namespace
