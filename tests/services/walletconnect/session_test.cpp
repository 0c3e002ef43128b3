// The app's WalletConnect client, the bridge stand-in and the test wallet on loopback: a session from
// the connection address to approval, signing and transactions, and how it ends.
#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/testing/pump.h"
#include "services/walletconnect/bridge_standin.h"
#include "services/walletconnect/client.h"
#include "services/walletconnect/test_wallet.h"

namespace {

using namespace walletconnect;
using engine::testing::PumpUntil;

// Joins the app's client and a test wallet through a real bridge on loopback and records what the
// client reports. Its three events append to started, sessions and ended, and the tests step
// frames until those lists grow, because nothing arrives without pumping. A session takes a fixed
// order: Connect, wait for the address, let a wallet join with it, wait for the session. The lists
// are never cleared, so a second session in a test is awaited as size 2.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Port 0 lets the system pick a free one, so tests do not collide; Url() tells which it
        // was.
        bridge = BridgeStandIn::Start("127.0.0.1", 0, error);
        ASSERT_TRUE(bridge) << error;
        app.ConnectionStarted.AddListener([this](const std::string& uri) { started.push_back(uri); });
        app.Connected.AddListener([this](const SessionData& s) { sessions.push_back(s); });
        app.Disconnected.AddListener([this](const std::string& why) { ended.push_back(why); });
    }
    // Starts a session and lets the wallet join it from the connection address.
    void Link() {
        app.Connect(bridge->Url());
        // Both waits ask only for a first entry, so Link works once in a test. A failed ASSERT
        // leaves Link alone, not the test that called it.
        ASSERT_TRUE(PumpUntil(h, [&] { return !started.empty(); }));
        ASSERT_TRUE(wallet.Join(started.back()));
        ASSERT_TRUE(PumpUntil(h, [&] { return !sessions.empty(); }));
    }
    // Which of the two is set tells which callback ran; both stay empty if no answer came in time.
    struct Answer {
        std::optional<std::string> result, error;
    };
    Answer Sign(const std::string& message) {
        Answer answer;
        bool done = false;
        // The address is that of the fixture's wallet, even where a test has let another wallet
        // join.
        app.PersonalSign(message, wallet.address(), [&](const std::string& r) { answer.result = r, done = true; },
                         [&](const std::string& e) { answer.error = e, done = true; });
        EXPECT_TRUE(PumpUntil(h, [&] { return done; }));
        return answer;
    }

    engine::testing::Harness h;
    std::unique_ptr<BridgeStandIn> bridge;
    Client app{PeerMeta{"Puzzle Trio", "Links a wallet", "https://trio.example", {}}};
    TestWallet wallet{services::eth::NewPrivateKey()};
    std::vector<std::string> started, ended;
    std::vector<SessionData> sessions;
};

TEST_F(SessionTest, TheWalletJoinsFromTheAddressApprovesAndSigns) {
    Link();
    EXPECT_EQ(started.back(), app.ConnectionUri());
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].accounts, std::vector<std::string>{wallet.address()});
    EXPECT_EQ(sessions[0].chainId, 56);
    EXPECT_EQ(sessions[0].peerMeta.name, "Trio Test Wallet");

    std::string message = "Moralis Authentication\n\nId: app:99";
    Answer signed_ = Sign(message);
    ASSERT_TRUE(signed_.result);
    // Recovering the signer from the message and signature proves that the wallet signed exactly
    // these bytes, line breaks included.
    EXPECT_EQ(services::eth::RecoverPersonalSigner(message, *signed_.result), wallet.address());
    EXPECT_EQ(wallet.signedMessages(), std::vector<std::string>{message});

    std::optional<std::string> hash;
    app.SendTransaction({{"from", wallet.address()}, {"to", "0x0000000000000000000000000000000000000001"}, {"data", "0x"}},
                        [&](const std::string& r) { hash = r; }, {});
    ASSERT_TRUE(PumpUntil(h, [&] { return hash.has_value(); }));
    // "0x" and 64 hex digits, the text of a 32-byte hash.
    EXPECT_EQ(hash->size(), 66u);
    EXPECT_EQ(wallet.requests(), (std::vector<std::string>{"wc_sessionRequest", "personal_sign", "eth_sendTransaction"}));
}

TEST_F(SessionTest, ARefusedSignatureOrSessionEndsInAFailure) {
    // Refuses signatures only: the session is still approved, so Link succeeds.
    wallet.signing = TestWallet::Signing::Refuse;
    Link();
    EXPECT_TRUE(Sign("hello").error);

    TestWallet refusing{services::eth::NewPrivateKey()};
    refusing.approveSessions = false;
    // Connects again while the first session is still up; that session must not keep the app
    // connected once the new one is refused.
    app.Connect(bridge->Url());
    ASSERT_TRUE(PumpUntil(h, [&] { return started.size() == 2; }));
    ASSERT_TRUE(refusing.Join(started.back()));
    // This shows only that the request reached the wallet. The refusal still has to travel back,
    // hence the extra time before connected() is read.
    ASSERT_TRUE(PumpUntil(h, [&] { return !refusing.requests().empty(); }));
    engine::testing::PumpFor(h, 0.2);
    EXPECT_FALSE(app.connected());
    // Without a session the request must fail through its callback and not wait for an answer.
    EXPECT_TRUE(Sign("hello").error);
}

TEST_F(SessionTest, TheBridgeDroppingMidRequestFailsItAndEndsTheSessionOnce) {
    Link();
    wallet.Leave();  // the wallet never answers: the request is out when the bridge goes
    std::optional<std::string> failure;
    app.PersonalSign("hello", "0x00", {}, [&](const std::string& why) { failure = why; });
    // Gives the request time to go out, so that the drop hits a call in progress.
    engine::testing::PumpFor(h, 0.1);
    bridge->DropConnections();
    ASSERT_TRUE(PumpUntil(h, [&] { return failure.has_value(); }));
    // Comparing the whole list also shows that the loss was reported just once.
    EXPECT_EQ(ended, std::vector<std::string>{"the bridge connection was lost"});
    EXPECT_FALSE(app.connected());

    // A new session on the same bridge works.
    TestWallet second{services::eth::NewPrivateKey()};
    app.Connect(bridge->Url());
    ASSERT_TRUE(PumpUntil(h, [&] { return started.size() == 2; }));
    ASSERT_TRUE(second.Join(started.back()));
    ASSERT_TRUE(PumpUntil(h, [&] { return sessions.size() == 2; }));
    EXPECT_EQ(sessions.back().accounts[0], second.address());
}

TEST_F(SessionTest, EitherSideEndsTheSessionAndTheKeyIsForgotten) {
    Link();
    wallet.EndSession();
    ASSERT_TRUE(PumpUntil(h, [&] { return !ended.empty(); }));
    EXPECT_EQ(ended[0], "the wallet ended the session");

    TestWallet next{services::eth::NewPrivateKey()};
    app.Connect(bridge->Url());
    ASSERT_TRUE(PumpUntil(h, [&] { return started.size() == 2; }));
    EXPECT_NE(started[0], started[1]);  // a fresh key and topic
    ASSERT_TRUE(next.Join(started.back()));
    ASSERT_TRUE(PumpUntil(h, [&] { return sessions.size() == 2; }));
    bool closed = false;
    app.Disconnect([&] { closed = true; });
    // The callback can come before the wallet has read the closing message, so the wallet's side
    // is awaited separately. Its two requests are the session request and this update.
    ASSERT_TRUE(PumpUntil(h, [&] { return closed; }));
    ASSERT_TRUE(PumpUntil(h, [&] { return next.requests().size() == 2; }));
    EXPECT_EQ(next.requests().back(), "wc_sessionUpdate");
    app.ClearSession();
    EXPECT_EQ(app.ConnectionUri(), "");
    bool again = false;
    // With no session left, Disconnect must still call back, or a caller waiting for it would
    // hang.
    app.Disconnect([&] { again = true; });
    EXPECT_TRUE(PumpUntil(h, [&] { return again; }));
}

}  // namespace
