// The level set asks the Web3 backend for the linked wallet's balance of the app's token and sets
// the level that balance earns, whatever level was asked for.
#include <gtest/gtest.h>

#include "services/backend/wallet_level.h"
#include "tests/services/backend/backend_fixture.h"

namespace {

using namespace backend;
using namespace backend::test;
using web3::test::AppToken;

class WalletLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = SignIn(h, *client, "guest-wallet");
        CallFunction(h, *client, fn::InitAccount);
        ASSERT_TRUE(web3::test::SignInWallet(h, *wallet, key));
    }

    // The level set's answer, or its error name.
    std::string SetLevel(int asked, std::optional<std::string> session = std::nullopt) {
        Outcome<nlohmann::json> call;
        client->ExecuteCloudScript(fn::SetVIP, {{"level", asked}, {"web3Session", session.value_or(wallet->SessionToken())}}, {},
                                   call.Done(), call.Fail());
        EXPECT_TRUE(call.Await(h));
        if (call.error) return call.error->error;
        return call.value->value("VIP", std::string("?"));
    }

    engine::testing::Harness h;
    StandIns standIns;
    std::shared_ptr<Client> client = standIns.NewClient();
    std::shared_ptr<web3::Client> wallet = standIns.web3().NewClient(h);
    services::eth::Bytes32 key = services::eth::NewPrivateKey();
    std::string address = *services::eth::AddressOfKey(key);
    std::string player;
};

TEST_F(WalletLevelTest, EachBoundaryOfTheTableGivesItsLevel) {
    struct Case {
        const char* balance;  // smallest units, 18 decimals
        const char* level;
    };
    // Whole tokens are counted with the divisor 999999984306749440, a little below 10^18, so an exact
    // whole-token boundary already counts as above it.
    for (const Case& c : std::vector<Case>{
             {"0", "1"},
             {"19999999000000000000000000", "1"},
             {"19999999686134988800000000", "1"},  // 20,000,000 times the divisor: at most 20,000,000
             {"20000000000000000000000000", "2"},
             {"100000000000000000000000000", "3"},
             {"99999990000000000000000000", "2"},
             {"500000000000000000000000000", "4"},
             {"499999990000000000000000000", "3"},
             {"1000000000000000000000000000", "5"},
             {"999999980000000000000000000", "4"},
             {"999999999000000000000000000", "5"},  // 999,999,999 whole tokens count as above 10^9
             {"not a number", "1"},
         }) {
        SCOPED_TRACE(c.balance);
        standIns.web3().standIn().store().Run([&] { standIns.web3().standIn().store().ClearChain(); });
        standIns.web3().SetTokens(address, {AppToken(c.balance)});
        EXPECT_EQ(SetLevel(5), c.level);
        EXPECT_EQ(standIns.Stored(player, "VIP"), c.level);
    }
}

TEST_F(WalletLevelTest, OnlyTheAppsContractWithItsDecimalsCountsAndTheLastEntryDecides) {
    web3::TokenBalance spoof = AppToken("5000000000000000000000000000");
    spoof.token_address = "0x9999999999999999999999999999999999999999";
    web3::TokenBalance wrongDecimals = AppToken("5000000000000000000000000000");
    wrongDecimals.decimals = "6";
    standIns.web3().SetTokens(address, {spoof, wrongDecimals});
    EXPECT_EQ(SetLevel(5), "1");  // as for no token at all

    standIns.web3().SetTokens(address, {AppToken("200000000000000000000000000"), AppToken("30000000000000000000000000")});
    EXPECT_EQ(SetLevel(1), "2");  // the request does not decide, the balance does
}

TEST_F(WalletLevelTest, WithoutAValidWeb3SessionOnlyLevelZeroIsSet) {
    standIns.web3().SetTokens(address, {AppToken("2000000000000000000000000000")});
    EXPECT_EQ(SetLevel(3, ""), "WalletNotVerified");
    EXPECT_EQ(SetLevel(3, "r:forged"), "WalletNotVerified");
    EXPECT_EQ(standIns.Stored(player, "VIP"), "0");
    EXPECT_EQ(SetLevel(0, ""), "0");

    bool out = false;
    std::string session = wallet->SessionToken();
    wallet->LogOut({}, [&] { out = true; });
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return out; }));
    EXPECT_EQ(SetLevel(5, session), "WalletNotVerified");
}

TEST(WalletLevelTableTest, BalanceOfTheAppTokenIsTheLastMatchingEntry) {
    std::vector<web3::TokenBalance> tokens = {AppToken("12"), AppToken("x"), AppToken("34")};
    EXPECT_EQ(AppTokenBalance(tokens, "0x5F1D0C3A9E7B42C6A8D1E0F3B7C9A2D4E6F80135"), 34);
    tokens.push_back(AppToken("x"));
    EXPECT_EQ(AppTokenBalance(tokens, "0x5f1d0c3a9e7b42c6a8d1e0f3b7c9a2d4e6f80135"), 0);
    EXPECT_EQ(AppTokenBalance(tokens, ""), 0);
}

}  // namespace
