// The browser sign-in against the Web3 stand-in's sign-in page: the page approved signs in its
// wallet and hands the session to the client that asked; refused, expired or unknown sign-ins end
// as refused; without a wallet in the browser nothing signs in.
#include "tests/services/web3/seeded_standin.h"

namespace web3::test {
namespace {

using State = Client::BrowserSignInState;

class BrowserSignInTest : public SeededWeb3Test {
protected:
    Client::BrowserSignIn Begin() {
        Outcome<Client::BrowserSignIn> begun;
        client->BeginBrowserSignIn({}, begun.Done(), begun.Fail());
        EXPECT_TRUE(begun.Await(h));
        // The message is built only if the check fails, so Report() is called only when there is
        // an error.
        EXPECT_FALSE(begun.error) << begun.error->Report();
        return begun.value.value_or(Client::BrowserSignIn{});
    }
    std::optional<State> Check(const std::string& token) {
        Outcome<State> state;
        client->CheckBrowserSignIn(token, {}, state.Done(), state.Fail());
        EXPECT_TRUE(state.Await(h));
        // Empty when the call itself failed, which is different from the state Refused.
        return state.value;
    }
    int Choose(const std::string& token, const std::string& choice) {
        httplib::Result r = Post("/auth/page", "token=" + token + "&choice=" + choice, "application/x-www-form-urlencoded");
        // 0 stands for no HTTP answer at all.
        return r ? r->status : 0;
    }

    std::shared_ptr<Client> client = NewClient();
};

TEST_F(BrowserSignInTest, AnApprovedPageSignsInItsWalletForTheClientThatAsked) {
    Client::BrowserSignIn signIn = Begin();
    EXPECT_EQ(signIn.url, standIn->Url() + "/auth/page?token=" + signIn.token);
    httplib::Client browser("127.0.0.1", standIn->port());
    httplib::Result page = browser.Get("/auth/page?token=" + signIn.token);
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find(browserAddress), std::string::npos) << "the page names the wallet";
    EXPECT_EQ(Check(signIn.token), State::Pending);
    EXPECT_FALSE(client->IsLoggedIn());

    EXPECT_EQ(Choose(signIn.token, "approve"), 200);
    EXPECT_EQ(Choose(signIn.token, "refuse"), 400) << "decided once";
    EXPECT_EQ(Check(signIn.token), State::Done);
    ASSERT_TRUE(client->IsLoggedIn());
    Outcome<std::optional<User>> me;
    client->CurrentUser({}, me.Done(), me.Fail());
    ASSERT_TRUE(me.Await(h));
    // Two layers: the outer one says the call answered, the inner one that there is a user.
    ASSERT_TRUE(me.value && *me.value);
    EXPECT_EQ(EthAddressOf(**me.value), browserAddress);
    EXPECT_EQ(Check(signIn.token), State::Refused) << "a finished sign-in is told once";
}

TEST_F(BrowserSignInTest, RefusedExpiredAndUnknownSignInsEndRefused) {
    Client::BrowserSignIn refused = Begin(), expired = Begin();
    EXPECT_EQ(Choose(refused.token, "refuse"), 200);
    EXPECT_EQ(Check(refused.token), State::Refused);
    // Both sign-ins began under the normal clock, so this jump makes the undecided one run out
    // while it is open.
    standIn->SetClock([] { return int64_t(4'000'000'000'000); });
    EXPECT_EQ(Choose(expired.token, "approve"), 400);
    EXPECT_EQ(Check(expired.token), State::Refused);
    // A well-formed token that nobody was given is Refused, while the malformed one below makes
    // the call fail with an error.
    EXPECT_EQ(Check(std::string(32, 'a')), State::Refused);
    Outcome<State> malformed;
    client->CheckBrowserSignIn("<script>", {}, malformed.Done(), malformed.Fail());
    ASSERT_TRUE(malformed.Await(h));
    EXPECT_TRUE(malformed.error);
    EXPECT_FALSE(client->IsLoggedIn());
}

TEST_F(BrowserSignInTest, WithoutAWalletInTheBrowserAnApprovalSignsNobodyIn) {
    browserKey.reset();
    Restart();
    client = NewClient();
    Client::BrowserSignIn signIn = Begin();
    // The page still takes the choice; the missing wallet shows only when the client asks.
    EXPECT_EQ(Choose(signIn.token, "approve"), 200);
    EXPECT_EQ(Check(signIn.token), State::Refused);
    EXPECT_FALSE(client->IsLoggedIn());
}

}  // namespace
}  // namespace web3::test
