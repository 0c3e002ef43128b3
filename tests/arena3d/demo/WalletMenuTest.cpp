// The demo's wallet menu and its treasure, played through the scene: a wallet linked in the menu
// signs in, the opened chest's treasure is claimed through the test wallet and minted once, an owned
// treasure hides on the next visit, and the browser sign-in, the claim's and quit's failures.
#include <httplib.h>

#include "WalletMenuFixture.h"
#include "services/common/eth_transaction.h"
#include "services/web3/contract_call.h"

namespace demo_test {
namespace {

// Goes from the menu to a minted reward with two waits that matter: the sign-in must reach the
// player before the label is read, and the ownership answer must arrive before the treasure is
// pressed, since a press before it sends nothing.
TEST_F(WalletMenuTest, AWalletLinkedInTheMenuSignsInAndClaimsTheTreasureOnce) {
    EnterMenu();
    EXPECT_TRUE(Shown("Canvas/WalletMenu/menu/authenticate"));
    // The dimmed background belongs to the sign-in button: 0.7 while the button shows, 0 as soon
    // as the wallet choice takes its place.
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.7f);
    EXPECT_FALSE(Shown("Canvas/WalletMenu/wallets"));
    EXPECT_TRUE(Shown("Canvas/controls"));
    Tap("menu/authenticate");
    EXPECT_TRUE(Shown("Canvas/WalletMenu/wallets"));
    EXPECT_FALSE(Shown("Canvas/WalletMenu/menu/authenticate"));
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0);
    EXPECT_TRUE(h.Logged("User is not logged in."));
    Tap("wallets/panel/testWallet");
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return client->IsLoggedIn() && !Shown("Canvas/WalletMenu/wallets"); }));
    // The whole list is compared, so order and number both count: the session is requested first,
    // then one signature, and no transaction goes out during sign-in.
    EXPECT_EQ(testWallet()->requests(), (std::vector<std::string>{"wc_sessionRequest", "personal_sign"}));
    std::string message = testWallet()->signedMessages().at(0);
    // rfind with position 0 can match only at the start of the string, so a result of 0 means the
    // message begins with this text. The changing remainder is left unchecked.
    EXPECT_EQ(message.rfind("Moralis Authentication\n\nId: trio-web3:", 0), 0u);
    const web3::ContractInstance* rewards = client->Contract("Rewards");
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->chain, "mumbai");
    EXPECT_EQ(rewards->address, web3::kDefaultRewardsContract);
    // The signature is built from the parsed ABI, so this pins the argument type as well as the
    // name. Ethereum derives the function selector from exactly this text, and another type would
    // call another function.
    EXPECT_EQ(web3::FunctionSignature(nlohmann::json::parse(rewards->abi), "claimReward"), "claimReward(uint256)");
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return player()->isAuthenticated; }));
    EXPECT_EQ(Find("Player/label")->GetComponent<engine::world::WorldText>()->text, Shortened(address));

    OpenChest();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return treasure()->ownershipKnown(); }));
    // Two quick presses: one claim.
    input.Tap(ScreenOf(PositionOf(treasure()))).Wait(1).Tap(ScreenOf(PositionOf(treasure())));
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return !Shown("Chest/treasure"); }));
    // The wait above ends with the first claim, so a few more frames give a second request from
    // the quick double press time to appear before the count.
    h.Step(4);
    EXPECT_EQ(Requests("eth_sendTransaction"), 1);
    EXPECT_TRUE(h.Logged("Reward 1 claimed"));
    // Claiming hides the treasure without marking it owned. The flag is true only on the next
    // visit, when the ownership check finds the token.
    EXPECT_FALSE(treasure()->isOwned);
    EXPECT_EQ(OwnedIds(address), std::vector<std::string>{"1"});
    // The connection URI, the signed message and the session token would each help someone use
    // this session, so none of them may appear in the log.
    ExpectNotLogged({link().ConnectionUri(), message, client->SessionToken()});
}

TEST_F(WalletMenuTest, AClaimedTreasureIsFoundOwnedOnTheNextVisit) {
    EnterMenu();
    SignInWithTestWallet();
    OpenChest();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return treasure()->ownershipKnown(); }));
    PressTreasure();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return !Shown("Chest/treasure"); }));

    engine::SceneManager::LoadScene("DemoScene");
    // The old scene's treasure is already hidden and could satisfy the next wait at once. These
    // frames let the new scene take over, so that the wait is about its own treasure.
    h.Step(20);
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return !Shown("Chest/treasure"); }));
    EXPECT_TRUE(treasure()->isOwned);
    EXPECT_FALSE(Shown("Canvas/WalletMenu/menu/authenticate")) << "still signed in";
}

TEST_F(WalletMenuTest, ARefusedClaimLeavesTheTreasureClaimable) {
    // The reward was minted to this wallet before, and the ownership check cannot tell.
    std::string error;
    // The optional is empty when the call cannot be encoded, and the reason is then in error. It
    // has to be asserted before it is dereferenced below.
    std::optional<std::string> data = web3::EncodeCall(nlohmann::json::parse(MainMenuScript::GameAwardContractAbi()), "claimReward", {"1"}, error);
    ASSERT_TRUE(data) << error;
    services::eth::Transaction earlier{.nonce = 99, .gas = 80000, .to = web3::kDefaultRewardsContract, .data = *data, .chainId = 80001};
    httplib::Client node("127.0.0.1", web3StandIn->port());
    ASSERT_EQ(node.Post("/chain/transactions",
                        nlohmann::json{{"from", address}, {"raw", services::eth::SignTransaction(walletKey, earlier)}}.dump(),
                        "application/json")->status, 200);
    EnterMenu();
    // The bad address is set before signing in, so it is in place when the ownership check runs.
    // The check fails, yet ownershipKnown() still becomes true: a failed check counts as an answer
    // and leaves the treasure claimable.
    treasure()->AwardContractAddress = "not an address";
    SignInWithTestWallet();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return treasure()->ownershipKnown(); }));
    EXPECT_TRUE(h.Logged("The reward's ownership check failed"));
    OpenChest();
    for (int press = 1; press <= 2; ++press) {
        PressTreasure();
        // Both halves are needed. The count shows that this press sent its own request (1, then
        // 2), and claiming() must fall before the next press, because a press during a running
        // claim is ignored.
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return Requests("eth_sendTransaction") == press && !treasure()->claiming(); }));
        EXPECT_TRUE(Shown("Chest/treasure")) << "a refused claim hides nothing";
        EXPECT_TRUE(treasure()->canBeClaimed);
    }
    EXPECT_TRUE(h.Logged("The reward claim failed"));
    // Still a single token after the earlier mint and two refused claims.
    EXPECT_EQ(OwnedIds(address), std::vector<std::string>{"1"});
}

// The wallet owns token 7 while the treasure asks for "07". The replaced wallet then answers first
// with a malformed hash and later with a well-formed one, to show which answer ends the claim.
TEST_F(WalletMenuTest, OwnershipIsTheExactIdAndOnlyATransactionHashHidesTheTreasure) {
    web3StandIn->store().Run([&] { web3StandIn->store().PutNft(address, 80001, {web3::kDefaultRewardsContract, "7", "1"}); });
    SignInDirectly(walletKey);
    EnterMenu();
    menu()->InitializeWeb3();
    std::vector<nlohmann::json> sent;
    std::string answer = "0x" + std::string(63, 'a');  // one digit short
    // This wallet records each transaction and answers immediately. It captures answer by
    // reference, so changing that string later changes the reply to the next press.
    client->UseWallet([&](const nlohmann::json& t, web3::Client::Done<std::string> done, auto) {
        sent.push_back(t);
        done(answer);
    });
    treasure()->NftTokenId = "07";
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return treasure()->ownershipKnown(); }));
    EXPECT_TRUE(Shown("Chest/treasure")) << "07 is not the owned 7";
    OpenChest();
    PressTreasure();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return sent.size() == 1 && !treasure()->claiming(); }));
    // Call data is a four-byte selector followed by a 32-byte argument: 63 zeros and a 7 make its
    // 64 hex digits. So "07" is encoded as the number 7, although the ownership check told the two
    // apart as text.
    EXPECT_EQ(sent[0]["data"], "0xae169a50" + std::string(63, '0') + "7");
    EXPECT_EQ(sent[0]["from"], address);
    // The 63-digit answer is no transaction hash, so the claim ends with the treasure still there
    // and open to another press.
    EXPECT_TRUE(Shown("Chest/treasure"));
    answer = "0x" + std::string(64, 'a');
    PressTreasure();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return !Shown("Chest/treasure"); }));
    // The second request shows that the malformed answer did not block a retry.
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(WalletMenuTest, PressesBeforeTheCheckItsAnswerOrAwayFromTheTreasureSendNothing) {
    EnterMenu();
    std::vector<nlohmann::json> sent;
    // Answers with a well-formed 64-digit hash, so a stray press that got through would be
    // recorded in sent and its claim would succeed visibly.
    auto record = [&](const nlohmann::json& t, web3::Client::Done<std::string> done, auto) {
        sent.push_back(t);
        done("0x" + std::string(64, 'b'));
    };
    // Nobody signed in: the open chest's treasure never checks and cannot be claimed.
    OpenChest();
    PressTreasure();
    h.Step(10);
    EXPECT_FALSE(treasure()->isInitialized);
    EXPECT_TRUE(Shown("Chest/treasure"));

    SignInDirectly(walletKey);
    menu()->InitializeWeb3();
    client->UseWallet(record);
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return treasure()->ownershipKnown(); }));
    // A press on the orc, on open ground.
    for (glm::vec3 at : {PositionOf(orc()) + glm::vec3(0, 1, 0), PositionOf(player()) + glm::vec3(-1, 0, 2)}) {
        input.Tap(ScreenOf(at));
        h.Step(2);
    }
    // A treasure that appears in the very frame of a press has not had its answer yet; a press on it
    // is also one just beyond the reach of the other.
    GameObject* extra = GameObject::Create("extra");
    // The centre is 0.92 to the side with a radius of 0.2, so the nearest edge of this sphere is
    // 0.72 from the first treasure's position.
    Transform3D(extra->transform()).SetPosition(PositionOf(treasure()) + glm::vec3(-0.92f, 0, 0));
    extra->AddComponent<engine::world::SphereCollider>()->radius = 0.2f;
    auto* second = extra->AddComponent<AwardableController>();
    second->NftTokenId = "2";
    // Made claimable by hand, so that the missing ownership answer is what holds the press back.
    second->SetCanBeClaimed();
    input.Tap(ScreenOf(PositionOf(second)));
    h.Step(2);
    // The new treasure did start its check within these two frames, so the empty list below is not
    // explained by a component that never ran.
    EXPECT_TRUE(second->isInitialized);
    EXPECT_TRUE(sent.empty());

    PressTreasure();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return !Shown("Chest/treasure"); }));
    EXPECT_EQ(sent.size(), 1u);
    // A claim hides the treasure that was pressed and leaves the other one alone.
    EXPECT_TRUE(Shown("extra"));
}

TEST_F(WalletMenuTest, PicturesOfTheMenuTheWalletChoiceAndTheSignedInScene) {
    OpenDisplay();
    EnterMenu();
    h.Step(5);
    Shot("demo_sign_in_button");
    Tap("menu/authenticate");
    // The QR sprite is empty until the code has been made, and a picture taken earlier would show
    // a blank frame.
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] {
        return !Find("Canvas/WalletMenu/wallets/panel/qr_frame/qr")->GetComponent<engine::Image>()->sprite.empty();
    }));
    h.Step(2);
    Shot("demo_wallet_menu");
    Tap("wallets/panel/testWallet");
    // The client is signed in before the player component has learned of it. Waiting for both
    // keeps the last picture from showing a half-finished sign-in.
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return client->IsLoggedIn() && player()->isAuthenticated; }));
    OpenChest();
    Shot("demo_signed_in_open_chest");
}

// One answer on the sign-in page: name labels failures, choice is the form value posted to the
// server, and signedIn is the expected outcome.
struct BrowserCase {
    const char* name;
    const char* choice;
    bool signedIn;
};

TEST_F(WalletMenuTest, TheBrowserSignInOpensTheServersPageAndEndsWithThePlayersChoice) {
    // Both answers run through the same steps, so each round must end with a fresh runtime, an
    // empty opened list and a signed-out client.
    for (const BrowserCase& c : {BrowserCase{"approved", "approve", true}, BrowserCase{"refused", "refuse", false}}) {
        SCOPED_TRACE(c.name);
        EnterMenu();
        Tap("menu/authenticate");
        Tap("wallets/panel/browser");
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return opened.size() == 1; }));
        EXPECT_FALSE(Shown("Canvas/WalletMenu/wallets"));
        std::string prefix = web3StandIn->Url() + "/auth/page?token=";
        ASSERT_EQ(opened[0].rfind(prefix, 0), 0u) << opened[0];
        std::string token = opened[0].substr(prefix.size());
        // With no answer on the page yet, sixty frames must pass without the menu giving up.
        h.Step(60);
        EXPECT_TRUE(menu()->browserSignInRunning());
        httplib::Client browser("127.0.0.1", web3StandIn->port());
        // This post takes the place of the player's click in the browser. It carries the token cut
        // from the opened address, which ties the answer to this sign-in.
        ASSERT_EQ(browser.Post("/auth/page", "token=" + token + "&choice=" + c.choice, "application/x-www-form-urlencoded")->status, 200);
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return !menu()->browserSignInRunning(); }));
        EXPECT_EQ(client->IsLoggedIn(), c.signedIn);
        EXPECT_EQ(Shown("Canvas/WalletMenu/menu/authenticate"), !c.signedIn);
        if (c.signedIn) {
            ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return player()->isAuthenticated; }));
            EXPECT_EQ(Find("Player/label")->GetComponent<engine::world::WorldText>()->text, Shortened(browserAddress));
        }
        ExpectNotLogged({opened[0], token});
        // The wait at the top of the round expects exactly one opened page, so the previous one
        // must be forgotten.
        opened.clear();
        engine::Runtime::Get().Reset();
        EXPECT_TRUE(engine::SceneManager::LoadBuildList());
        bool out = false;
        // Signing out finishes through a callback, so the round waits for it. Otherwise the
        // approved sign-in could carry over into the refused round, which expects nobody to be
        // signed in.
        client->LogOut({}, [&] { out = true; });
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return out; }));
    }
}

TEST_F(WalletMenuTest, QuitEndsTheWalletSessionAndTheSignInFirst) {
    // Someone else is still signed in: the linked wallet signs again all the same.
    SignInDirectly(services::eth::NewPrivateKey());
    EnterMenu();
    EXPECT_FALSE(Shown("Canvas/WalletMenu/menu/authenticate"));
    // The button is hidden while someone is signed in, so Play() is called directly. It only
    // reports the existing session and does not open the wallet choice.
    menu()->Play();
    EXPECT_TRUE(h.Logged("User is already logged in to Moralis."));
    EXPECT_FALSE(Shown("Canvas/WalletMenu/wallets"));
    Find("Canvas/WalletMenu/link")->GetComponent<WalletConnect>()->OpenTestWallet();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return Requests("personal_sign") == 1 && h.Logged("logged in successfully. "); }));
    input.Tap("Canvas/quitButton");
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return engine::Application::QuitRequested(); }));
    EXPECT_TRUE(h.Logged("QUIT"));
    // The wallet may hear of the end after quit has already been requested, hence another wait
    // instead of a plain count.
    EXPECT_TRUE(engine::testing::PumpUntil(h, [&] { return Requests("wc_sessionUpdate") == 1; })) << "the wallet hears the end";
    EXPECT_FALSE(client->IsLoggedIn());
    EXPECT_EQ(link().ConnectionUri(), "");
}

TEST_F(WalletMenuTest, QuitWithoutASessionOrWithTheServicesGoneStillQuits) {
    SignInDirectly(walletKey);
    EnterMenu();
    // Both services stop before the button is pressed, so every request made while quitting fails
    // or hangs.
    bridge->Stop();
    web3StandIn->Stop();
    float before = engine::Time::realtimeSinceStartup;
    input.Tap("Canvas/quitButton");
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return engine::Application::QuitRequested(); }));
    // Quitting may wait for at most two steps of kQuitStepSeconds each, so dead services delay the
    // exit but cannot prevent it.
    EXPECT_LE(engine::Time::realtimeSinceStartup - before, 2 * MainMenuScript::kQuitStepSeconds);
    // The local session is dropped even though the server could not be told.
    EXPECT_FALSE(client->IsLoggedIn());
}

// The menu on its own canvas, for the long browser wait without a whole scene per frame.
class BareMenuTest : public WalletMenuTest {
protected:
    // The root must be named "Canvas" because the paths used by Shown() and Tap() start there.
    // Returns with the browser sign-in already chosen, so whatever a test wants to change about
    // the server must be set before this call.
    void OpenMenu() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        ASSERT_TRUE(engine::Templates::Instantiate("Prefabs/Demo/wallet_menu", canvas));
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return Shown("Canvas/WalletMenu/menu/authenticate"); }));
        Tap("menu/authenticate");
        Tap("wallets/panel/browser");
    }
};

TEST_F(BareMenuTest, TheBrowserSignInGivesUpTwoMinutesAfterItOpenedThePage) {
    OpenMenu();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return opened.size() == 1; }));
    // The clock is read when the page opens, not when the button is tapped, because the limit
    // counts from that moment.
    float openedAt = engine::Time::realtimeSinceStartup;
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return !menu()->browserSignInRunning(); }, 120));
    EXPECT_NEAR(engine::Time::realtimeSinceStartup - openedAt, MainMenuScript::kBrowserSignInSeconds, 1);
    EXPECT_TRUE(Shown("Canvas/WalletMenu/menu/authenticate"));
    EXPECT_FALSE(client->IsLoggedIn());
}

TEST_F(BareMenuTest, ASignInPageOffTheWeb3ServerIsNotOpened) {
    // The client knows the server as localhost; the page the server names is on 127.0.0.1.
    web3::Deployment::SetCurrent({"http://localhost:" + std::to_string(web3StandIn->port()), web3::kDefaultAppId});
    OpenMenu();
    // The authenticate button was hidden by the first tap, so its return shows that the attempt
    // has ended and not merely that it has yet to begin.
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return !menu()->browserSignInRunning() && Shown("Canvas/WalletMenu/menu/authenticate"); }));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(h.Logged("The sign-in page is not on the Web3 server"));
}

TEST_F(WalletMenuTest, WhileTheUserIsUnknownOneQuestionIsOut) {
    SignInDirectly(walletKey);
    GameObject* knight = GameObject::Create("knight");
    auto* character = knight->AddComponent<PlayerController>();
    size_t most = 0;
    for (int frame = 0; frame < 10; ++frame) {
        h.Step();
        // Keeps the peak over ten frames. A peak of 0 would mean that the question was never
        // asked, and 2 that frames or components ask again while an answer is pending.
        most = std::max(most, http.InFlight());
    }
    EXPECT_EQ(most, 1u);
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return character->isAuthenticated; }));
}

}  // namespace
}  // namespace demo_test
