// The lobby's avatars and the Web3 user: a wallet linked on the main scene's wallet screen walks
// into the lobby through the screen's lobby button, with its name and address; the Plinkora
// balances of the avatar's set address reach the log; without a user the avatar stays nameless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LobbyFixture.h"
#include "foundation/config/Configs.h"
#include "foundation/language/Language.h"
#include "services/web3/client.h"
#include "tests/accounts/wallet/WalletFixture.h"
#include "tests/services/web3/web3_fixture.h"

namespace {

using engine::GameObject;
using engine::ScriptedInput;
using Web3MultiplayerRPG::PhotonPlayerController;

// The address whose balances the shipped avatars ask for.
constexpr const char* kPlinkoraHolder = "0x82bb72ac5e9f71890451fc70e208052799b1bb36";

PhotonPlayerController* AvatarOf(GameObject* avatar) { return avatar->GetComponent<PhotonPlayerController>(); }

class WalletToLobbyTest : public WalletTest, public lobby_test::RoomPlayers {
protected:
    WalletToLobbyTest() : RoomPlayers(h) {}
    void SetUp() override {
        WalletTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
        ASSERT_TRUE(Configs::LoadConfig());
        Language::Discard();
        auto token = [](const char* address, const char* name, const char* balance) {
            return web3::TokenBalance{address, name, "PLK", "", "", "18", balance};
        };
        standIns.web3().SetTokens(kPlinkoraHolder, {token("0x5f1d0c3a9e7b42c6a8d1e0f3b7c9a2d4e6f80135", "Plinkora", "250000"),
                                                    token("0x7a3e55b1c9d04f2e8b6a1c0d9e8f7a6b5c4d3e21", "Plinkora", "9000"),
                                                    token("0x2b9c4d6e8f0a1b3c5d7e9f0a2b4c6d8e0f1a3b5c", "Sandcoin", "15")});
    }
    void TearDown() override {
        WalletTest::TearDown();
        engine::Runtime::Get().Reset();
        display.reset();
    }
    std::string Text(GameObject* o) { return o->GetComponent<engine::Text>()->text; }

    std::unique_ptr<engine::Display> display;
};

TEST_F(WalletToLobbyTest, TheWalletScreensLobbyButtonTakesTheLinkedWalletIntoTheLobby) {
    display = arena3d_test::OpenHeadlessDisplay(720, 1280);
    ASSERT_TRUE(display);
    OpenScreen();
    LinkTestWallet();
    ASSERT_TRUE(WalletTest::manager()->CurrentUser());
    MoralisUser linked = *WalletTest::manager()->CurrentUser();
    ASSERT_FALSE(linked.username.empty());
    ASSERT_EQ(linked.ethAddress, services::eth::Lower(address));
    ASSERT_TRUE(Shown("qrCode/lobby/button"));
    for (auto [code, tag] : {std::pair{Language::kRussian, "ru"}, {Language::kEnglish, "en"}}) {
        Language::GetInstance().Set(code);
        h.Step(2);
        arena3d_test::TakePicture(*display, std::string("wallet_lobby_button_") + tag);
    }
    EXPECT_EQ(TextAt("qrCode/lobby/caption"), "3D Lobby");

    size_t logged = h.logs().size();
    Tap("qrCode/lobby/button");
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return RoomPlayers::manager() && RoomPlayers::manager()->_newPlayer; }, 30));
    h.Step(30);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Lobby");
    EXPECT_FALSE(engine::FindObjectOfType<AppManager>(true));  // the main scene's wallet manager is gone

    // The own avatar asks the Web3 backend's session: the linked wallet's user.
    GameObject* me = RoomPlayers::manager()->_newPlayer.get();
    EXPECT_EQ(AvatarOf(me)->moralisUserName, linked.username);
    EXPECT_EQ(AvatarOf(me)->moralisWalletAddress, linked.ethAddress);
    EXPECT_EQ(rooms::PhotonNetwork::LocalPlayer().NickName, linked.username);
    EXPECT_TRUE(me->Find("label")->activeSelf());

    // Both Plinkora entries of the set address, and nothing of the other token.
    auto loggedSince = [&](const std::string& line) {
        return std::count(h.logs().begin() + static_cast<long>(logged), h.logs().end(), line);
    };
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return loggedSince("9000") > 0; }));
    EXPECT_EQ(loggedSince("250000"), 1);
    EXPECT_EQ(loggedSince("15"), 0);

    // The other player's avatar, as this device runs it, carries the same wallet.
    Peer& bob = OtherPlayer("Bob");
    GameObject* theirs = OtherAvatar(bob, {1, 0, 3});
    arena3d_test::TakePicture(*display, "lobby_wallet_user");
    ScriptedInput tap;
    tap.Tap(ScreenOfBody(theirs));
    h.Step(3);
    GameObject* canvas = nullptr;
    for (GameObject* root : engine::AllRootObjects())
        if (root->name == "Canvas") canvas = root;
    ASSERT_TRUE(canvas && canvas->Find("transactionPanel")->activeInHierarchy());
    EXPECT_EQ(Text(canvas->Find("transactionPanel/panel/toAddress")), "Wallet Address: " + linked.ethAddress);
    arena3d_test::TakePicture(*display, "lobby_wallet_user_clicked");
    ExpectNoSecretsLogged({web3Client->SessionToken()});
}

// The lobby with a Web3 backend on loopback and no wallet manager: the avatar asks the backend.
class LobbyWeb3UserTest : public lobby_test::LobbyTest {
protected:
    LobbyWeb3UserTest() { web3::Client::SetCurrent(client); }
    ~LobbyWeb3UserTest() override { web3::Client::SetCurrent(nullptr); }

    web3::test::Web3StandIns backend;
    std::shared_ptr<web3::Client> client = backend.NewClient(h);
};

TEST_F(LobbyWeb3UserTest, WithoutAUserTheAvatarStaysNamelessAndOnlyAFailedAskIsLogged) {
    enum class Case { NoSession, SessionEnded, ServerGone };
    for (Case c : {Case::NoSession, Case::SessionEnded, Case::ServerGone}) {
        SCOPED_TRACE(static_cast<int>(c));
        if (c != Case::NoSession) {
            ASSERT_TRUE(web3::test::SignInWallet(h, *client, services::eth::NewPrivateKey()));
        }
        if (c == Case::SessionEnded) backend.Advance(48LL * 3600 * 1000);
        if (c == Case::ServerGone) backend.standIn().Stop();
        size_t logged = h.logs().size();
        GameObject* me = EnterLobby();
        ASSERT_TRUE(me);
        h.Step(10);
        EXPECT_EQ(AvatarOf(me)->moralisUserName, "");
        EXPECT_EQ(AvatarOf(me)->moralisWalletAddress, "");
        EXPECT_FALSE(me->Find("label")->activeSelf());
        std::vector<std::string> lines(h.logs().begin() + static_cast<long>(logged), h.logs().end());
        bool failed = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Reading the Web3 user failed", 0) == 0; });
        EXPECT_EQ(failed, c == Case::ServerGone);
        manager()->LeaveRoom();
        ASSERT_TRUE(StepUntil([&] { return InScene("LogInScene"); }));
    }
}

}  // namespace
