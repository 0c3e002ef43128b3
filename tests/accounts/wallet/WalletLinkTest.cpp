// The wallet link end to end on loopback: the QR panel's test wallet joins the session, approves it
// and signs the nonce; the Web3 stand-in checks the signature; the backend sets the level of the
// wallet's balance; the texts show it. And what stops the link on the way.
#include <gtest/gtest.h>

#include "tests/accounts/wallet/WalletFixture.h"

namespace {

using walletconnect::TestWallet;

// Follows one link from the connection to the level: the wallet approves the session, signs the
// message, and only then are the address, the balance and the texts filled in.
TEST_F(WalletTest, AFullLinkSignsInAndSetsTheLevelOfTheWalletsOwnToken) {
    OpenScreen();
    LinkTestWallet();
    TestWallet* wallet = connect()->testWallet();
    // The order matters: the address to sign for is known only once the session request has been
    // approved.
    ASSERT_EQ(wallet->requests(), (std::vector<std::string>{"wc_sessionRequest", "personal_sign"}));
    ASSERT_EQ(wallet->signedMessages().size(), 1u);
    const std::string& message = wallet->signedMessages()[0];
    EXPECT_EQ(message.rfind("Moralis Authentication\n\nId: trio-web3:", 0), 0u);
    // The prefix ends where the id begins, so this rules out a message whose id is a bare 0.
    EXPECT_NE(message, "Moralis Authentication\n\nId: trio-web3:0");

    EXPECT_EQ(manager()->contractID, address);
    EXPECT_EQ(manager()->AA, address);
    EXPECT_EQ(manager()->Balance, 2.5e26);  // the spoofed name's 9e27 counts for nothing
    EXPECT_EQ(Stored("VIP"), "3");
    EXPECT_EQ(wallet->address(), address);
    EXPECT_EQ(TextAt("action/panel/contract"), address);
    EXPECT_EQ(TextAt("action/panel/balance"), "250000003.92  YUX");
    EXPECT_EQ(TextAt("wallet/panel/token_balance"), "250000003.92  YUX");
    EXPECT_GE(screens->profileRedraws, 1);
    EXPECT_TRUE(h.Logged("Wallet connection received"));
    EXPECT_TRUE(h.Logged("Sending sign request for " + address + " ..."));
    EXPECT_TRUE(h.Logged("Logging in user."));
    EXPECT_TRUE(h.Logged("logged in successfully. "));
    EXPECT_EQ(LogCount("VIP ALINDI 3"), 1);
    ASSERT_TRUE(manager()->CurrentUser());
    EXPECT_EQ(manager()->CurrentUser()->ethAddress, address);

    // The key is the last part of the connection address, so everything after "key=" belongs to
    // it. Whoever holds it can read the session's messages, which is why it is looked for in the
    // log by itself as well as within the whole address.
    std::string key = link().ConnectionUri().substr(link().ConnectionUri().find("key=") + 4);
    ExpectNoSecretsLogged({link().ConnectionUri(), key, web3Client->SessionToken(), message});

    // The Web3 client now sends transactions through the linked wallet.
    std::optional<std::string> hash;
    web3Client->SendTransaction({{"from", address}, {"to", address}, {"data", "0x"}}, [&](const std::string& r) { hash = r; }, {});
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return hash.has_value(); }));
    // A transaction hash is 32 bytes: "0x" and 64 hex digits make 66 characters.
    EXPECT_EQ(hash->size(), 66u);
}

TEST_F(WalletTest, AForgedRefusedOrForeignSignatureSignsNobodyIn) {
    // The first two ways give an answer that the server's check turns down, so the login fails;
    // the third gives no signature, and the flow stops before any login. In each case the address
    // stays unset, since it is filled in only after a login.
    for (TestWallet::Signing signing : {TestWallet::Signing::Forge, TestWallet::Signing::OtherKey, TestWallet::Signing::Refuse}) {
        SCOPED_TRACE(static_cast<int>(signing));
        OpenScreen();
        connect()->OpenTestWallet();
        // Set before any frame runs, so the wallet already behaves this way when the request to
        // sign reaches it.
        connect()->testWallet()->signing = signing;
        AwaitFlowEnd();
        EXPECT_FALSE(web3Client->IsLoggedIn());
        EXPECT_FALSE(manager()->contractID);
        EXPECT_EQ(Stored("VIP"), "0");
        EXPECT_TRUE(h.Logged(signing == TestWallet::Signing::Refuse ? "The wallet did not sign" : "User login failed."));
        // The next round builds a new canvas under the same name, and the pointer finds its
        // targets by that path, so the old one must be gone.
        engine::DestroyImmediate(canvas);
    }
}

TEST_F(WalletTest, AWalletWithoutTheAppsContractGetsLevelOne) {
    services::eth::Bytes32 other = services::eth::NewPrivateKey();
    std::string otherAddress = *services::eth::AddressOfKey(other);
    web3::TokenBalance spoof = web3::test::AppToken("9000000000000000000000000000");
    spoof.token_address = "0x7a3e55b1c9d04f2e8b6a1c0d9e8f7a6b5c4d3e21";
    standIns.web3().SetTokens(otherAddress, {spoof});
    // The link takes its settings when the screen starts it, so the other key has to be in place
    // before the screen opens.
    walletconnect::LinkSettings::SetCurrent({bridge->Url(), other});
    OpenScreen();
    LinkTestWallet();
    EXPECT_EQ(manager()->contractID, otherAddress);
    EXPECT_EQ(manager()->Balance, 0);
    // A linked wallet earns level 1 even with a balance of 0; level 0 is what remains when no
    // wallet is linked.
    EXPECT_EQ(Stored("VIP"), "1");
    EXPECT_EQ(TextAt("action/panel/balance"), "0  YUX");
}

TEST_F(WalletTest, LogOutThenASecondAccountSignsInAfresh) {
    OpenScreen();
    LinkTestWallet();
    ASSERT_EQ(Stored("VIP"), "3");
    // With this key present the wallet button opens the actions panel, where the log out is,
    // instead of the QR panel.
    engine::PlayerPrefs::SetString("CryptoCurrency", "BNB");
    // The QR panel has to be closed first, because its backdrop would take the tap meant for the
    // wallet button.
    Tap("qrCode/editorPanel/close");
    TapWalletButton();  // the actions, with the key present
    ASSERT_TRUE(Shown("action/panel/log_out"));
    Tap("action/panel/log_out");
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return !web3Client->IsLoggedIn(); }));
    SettleLink();
    EXPECT_FALSE(web3Client->IsLoggedIn());
    EXPECT_EQ(link().ConnectionUri(), "");
    EXPECT_FALSE(manager()->CurrentUser());
    EXPECT_EQ(manager()->contractID, address);  // kept, as the texts are

    services::eth::Bytes32 second = services::eth::NewPrivateKey();
    walletconnect::LinkSettings::SetCurrent({bridge->Url(), second});
    // Logging out cleared the connection address, so a new session has to be asked for before a
    // wallet can join.
    connect()->Connect();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return !link().ConnectionUri().empty(); }));
    connect()->OpenTestWallet();
    AwaitFlowEnd();
    // Each opening makes a new test wallet with its own list, so this 1 is the second account's
    // signature and not the first one's.
    EXPECT_EQ(connect()->testWallet()->signedMessages().size(), 1u);
    EXPECT_EQ(manager()->contractID, *services::eth::AddressOfKey(second));
    // No tokens were given to the second address, so the stored level falls from 3 to 1: it
    // follows the wallet linked last.
    EXPECT_EQ(Stored("VIP"), "1");
}

TEST_F(WalletTest, AUserAlreadySignedInIsKeptOnlyForTheSameWallet) {
    // Someone else's wallet is signed in on this device.
    ASSERT_TRUE(web3Client->IsLoggedIn() == false);
    bool ready = false;
    // The client has to know its server before anyone can sign in. Here that is done by hand,
    // because the screen that would start it is not open yet.
    web3Client->Initialize(standIns.web3().Url(), web3::kDefaultAppId, {}, [&](bool ok) { ready = ok; });
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return ready; }));
    ASSERT_TRUE(web3::test::SignInWallet(h, *web3Client, services::eth::NewPrivateKey()));
    OpenScreen();
    LinkTestWallet();
    EXPECT_EQ(connect()->testWallet()->signedMessages().size(), 1u);  // signed again, for this wallet
    EXPECT_EQ(manager()->contractID, address);

    // The same wallet connecting again needs no new signature.
    std::string first = link().ConnectionUri();
    connect()->Connect();
    // The old address may still be there while the new session is being made, so waiting for any
    // address at all could return too early.
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return link().ConnectionUri() != first && !link().ConnectionUri().empty(); }));
    connect()->OpenTestWallet();
    AwaitFlowEnd();
    // The list belongs to the wallet just opened, so empty means that this wallet was never asked
    // to sign.
    EXPECT_TRUE(connect()->testWallet()->signedMessages().empty());
    // The level is set once for each link, also for the one that needed no signature.
    EXPECT_EQ(LogCount("VIP ALINDI 3"), 2);
}

TEST_F(WalletTest, AnEmptyAccountListAndRepeatedConnectionsAreHandledOnce) {
    OpenScreen();
    manager()->WalletConnectHandler(walletconnect::SessionData{});
    SettleLink();
    EXPECT_TRUE(h.Logged("The wallet gave no account"));
    EXPECT_FALSE(manager()->contractID);

    // Three connection events close together: one sign-in, one level set.
    connect()->OpenTestWallet();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return link().connected(); }));
    // A copy is taken, so the repeated events do not depend on what the link does with its own
    // session afterwards.
    const walletconnect::SessionData session = *link().session();
    // Together with the link's own event these make three while the first sign-in is still
    // running. The later two must not start a flow of their own, or there would be more than one
    // signature and level set.
    manager()->WalletConnectHandler(session);
    manager()->WalletConnectHandler(session);
    AwaitFlowEnd();
    EXPECT_EQ(connect()->testWallet()->signedMessages().size(), 1u);
    EXPECT_EQ(LogCount("VIP ALINDI 3"), 1);
}

TEST_F(WalletTest, TheBridgeDroppingMidSignInEndsTheFlowAndANewSessionLinks) {
    OpenScreen();
    connect()->OpenTestWallet();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return link().connected(); }));
    // The wallet leaves without answering, so the flow is certain to be waiting for a signature
    // when the connections drop.
    connect()->testWallet()->Leave();  // gone before it signs
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return h.Logged("Sending sign request"); }));
    bridge->DropConnections();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return h.Logged("The wallet did not sign: the bridge connection was lost"); }));
    EXPECT_FALSE(web3Client->IsLoggedIn());
    EXPECT_EQ(Stored("VIP"), "0");

    connect()->Connect();
    // Both conditions are needed: an address alone might belong to the lost session, and the test
    // wallet can join only a session that nobody has joined yet.
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return !link().ConnectionUri().empty() && !link().connected(); }));
    connect()->OpenTestWallet();
    AwaitFlowEnd();
    EXPECT_EQ(Stored("VIP"), "3");
}

TEST_F(WalletTest, QuitWaitsForTheLogOut) {
    OpenScreen();
    LinkTestWallet();
    // Kept before the log out, because the client's own copy may be gone afterwards.
    std::string session = web3Client->SessionToken();
    manager()->OnCloseClicked();
    // One frame is too short for the log out to be answered, so a quit requested by now would have
    // cut it off.
    h.Step();
    EXPECT_FALSE(engine::Application::QuitRequested());
    ASSERT_TRUE(engine::testing::PumpUntil(h, [] { return engine::Application::QuitRequested(); }));
    httplib::Client direct(standIns.web3().Url());
    // Asks the server itself with the old token: what the client believes would not show whether
    // the session has ended there.
    auto me = direct.Get("/users/me", {{web3::kAppIdHeader, web3::kDefaultAppId}, {web3::kSessionHeader, session}});
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 400);  // the session ended before the app quit
}

TEST_F(WalletTest, TitleDataWithoutTheWeb3ServerConnectsNothing) {
    standIns.backend().store().Run([&] { standIns.backend().store().PutTitleValue("server", ""); });
    OpenScreen();
    SettleLink();
    EXPECT_TRUE(h.Logged("The wallet link is not set up"));
    // Opening the screen still waited for a connection address, so the session on the bridge
    // exists; it is the Web3 client that stays unused.
    EXPECT_FALSE(web3Client->IsInitialized());
}

}  // namespace
