/*
 * Plays the lobby as a user would, with taps, keys and a touch stick, and checks the panels, the
 * avatars and the room state that result. The local player goes through the real scene and its
 * GameManager, while the others are raw clients that talk to the same loopback server and have no
 * scene of their own. Tests that need a user sign in before the lobby loads. Whatever depends on
 * the server is awaited with StepUntil, since replies take no fixed number of frames; reactions to
 * local input get a few fixed steps.
 */
#include "LobbyFixture.h"

#include "arena3d/lobby/MobilePlayerInputController.h"
#include "arena3d/lobby/PlayerInput.h"
#include "arena3d/lobby/PlayerInputController.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/graphic.h"
#include "engine/world/follow_camera.h"
#include "engine/world/world_overlay.h"

namespace lobby_test {
namespace {

using engine::ScriptedInput;


TEST_F(LobbyTest, JoiningPutsTheOwnAvatarAtTheSpawnWithTheCameraBehindIt) {
    SignIn("Ann", kAnnAddress);
    GameObject* me = EnterLobby();
    ASSERT_TRUE(me);
    EXPECT_FALSE(Shown("Canvas/loadingPanel"));
    EXPECT_TRUE(Find("Music")->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_TRUE(rooms::PhotonNetwork::InRoom());
    EXPECT_EQ(rooms::PhotonNetwork::Client().roomName(), "Room 1");
    // The pick leaves out the last template of the list, so the name can differ from run to run.
    EXPECT_TRUE(me->name == "AvatarBlue" || me->name == "AvatarRed") << me->name;
    glm::vec3 at = Transform3D(me->transform()).position();
    EXPECT_NEAR(at.x, 0, 0.01f);
    EXPECT_NEAR(at.y, 0, 0.05f);  // stood down onto the ground
    auto* rig = Find("Main Camera")->GetComponent<engine::world::FollowCamera>();
    EXPECT_EQ(rig->follow.get(), me->Find("CameraRoot"));
    // The avatar looks along positive z at the spawn, so a camera behind it has a smaller z.
    EXPECT_LT(Transform3D(rig->transform()).position().z, at.z - 3);

    // The user step: the nickname is the user's name, and the label shows it.
    auto* player = me->GetComponent<Web3MultiplayerRPG::PhotonPlayerController>();
    EXPECT_EQ(player->moralisUserName, "Ann");
    // The short form keeps the first six characters and the last three of the address.
    EXPECT_EQ(player->moralisWalletAddressFormatted, "0x3f5c...0be");
    EXPECT_EQ(rooms::PhotonNetwork::LocalPlayer().NickName, "Ann");
    EXPECT_EQ(me->Find("label")->GetComponent<engine::world::WorldText>()->text, "Ann");
    EXPECT_FALSE(Shown("Canvas/mobileControls"));  // a desktop
}

TEST_F(LobbyTest, TheKeyboardWalksTheOwnAvatarAndTheOthersSeeItMove) {
    SignIn("Ann", kAnnAddress);
    GameObject* me = EnterLobby();
    Peer& bob = OtherPlayer("Bob");
    std::vector<rooms::Json> seen;
    // Hooked up before any key goes down, so the states sent during the walk are collected.
    bob.client.events.onState = [&](int, int, const rooms::Json& s) { seen.push_back(s); };
    ScriptedInput input;
    // The key is held for 60 frames, and the 70 steps below let the script finish, so z is read
    // after the release.
    input.KeyDown(engine::KeyCode::W).Wait(60).KeyUp(engine::KeyCode::W);
    h.Step(70);
    float z = Transform3D(me->transform()).position().z;
    EXPECT_GT(z, 1.5f);  // about a second of walking at 2 units a second
    // States sent along the way carry smaller z values. Waiting for the latest one to match shows
    // that the others end up with the final position, not just with some movement.
    ASSERT_TRUE(StepUntil([&] { return !seen.empty() && std::fabs(seen.back()["t"]["p"][2].get<float>() - z) < 0.01f; }));
}

TEST_F(LobbyTest, AnotherPlayersAvatarAppearsWithTheirNameMovesAndGoesWhenTheyLeave) {
    SignIn("Ann", kAnnAddress);
    EnterLobby();
    Peer& bob = OtherPlayer("Bob");
    GameObject* theirs = OtherAvatar(bob, {1, 0, 3});
    ASSERT_TRUE(theirs);
    EXPECT_FALSE(theirs->GetComponent<rooms::PhotonView>()->IsMine());
    EXPECT_EQ(theirs->Find("label")->GetComponent<engine::world::WorldText>()->text, "Bob");

    glm::quat facing = engine::world::Euler(0, 180, 0);
    // The animator value is keyed by the parameter's hash, written as a string because JSON object
    // keys must be strings.
    bob.client.SendState(bob.view, {{"t", {{"p", {1, 0, 6}}, {"r", {facing.x, facing.y, facing.z, facing.w}}, {"s", 100.5}}},
                                    {"a", {{"f", {{std::to_string(engine::world::Animator::StringToHash("Speed")), 2.0}}}}}});
    ASSERT_TRUE(StepUntil([&] { return Transform3D(theirs->transform()).position().z > 5.99f; }));
    h.Step(30);
    auto* animator = theirs->GetComponent<engine::world::Animator>();
    // Ann's avatar is standing still, so a speed of 2 can come from nothing but Bob's message.
    EXPECT_NEAR(animator->GetFloat(engine::world::Animator::StringToHash("Speed")), 2, 0.05f);  // their gait, not ours

    // The handle turns empty once the object is destroyed, whereas the plain pointer would be left
    // dangling and could not be tested.
    engine::Ref<GameObject> handle(theirs);
    bob.client.LeaveRoom();
    ASSERT_TRUE(StepUntil([&] { return !handle; }));
}

TEST_F(LobbyTest, ALateJoinerFindsTheAvatarWhereItStands) {
    SignIn("Ann", kAnnAddress);
    Peer& bob = OtherPlayer("Bob");
    int view = bob.client.Instantiate("AvatarRed", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // The rotation is sent as x, y, z, w, so this is the same identity as the quaternion above,
    // whose constructor takes w first.
    bob.client.SendState(view, {{"t", {{"p", {-2, 0, 5}}, {"r", {0, 0, 0, 1}}}}});  // it walked, before anyone came
    // Gives Bob's messages time to reach the server before Ann joins.
    h.Step(10);
    GameObject* me = EnterLobby();
    ASSERT_TRUE(me);
    GameObject* theirs = nullptr;
    // Two avatars are in the room, so the one that is not ours is Bob's. Its x must be -2 from his
    // last state, not the 0 he was created at.
    for (auto* v : engine::FindObjectsOfType<rooms::PhotonView>())
        if (!v->IsMine()) theirs = v->gameObject();
    ASSERT_TRUE(theirs);
    EXPECT_NEAR(Transform3D(theirs->transform()).position().x, -2, 0.01f);
}

TEST_F(LobbyTest, ClickingAnotherPlayerShowsTheirNameAndTheAddressTheirAvatarHoldsHere) {
    SignIn("Ann", kAnnAddress);
    EnterLobby();
    Peer& bob = OtherPlayer("Bob");
    GameObject* theirs = OtherAvatar(bob, {1, 0, 3});
    ScriptedInput input;
    // The tap aims one unit above the feet, at the body, as the avatar's position lies on the
    // ground.
    input.Tap(ScreenOfBody(theirs));
    h.Step(3);
    ASSERT_TRUE(Shown("Canvas/transactionPanel"));
    EXPECT_EQ(TextAt("Canvas/transactionPanel/panel/toUsername"), "Username: Bob");
    // Every avatar carries the user of the device that runs it: here, Ann's address, in full.
    EXPECT_EQ(TextAt("Canvas/transactionPanel/panel/toAddress"), std::string("Wallet Address: ") + kAnnAddress);
    EXPECT_TRUE(h.Logged("AvatarRed Game Object Clicked!"));

    input.Tap("Canvas/transactionPanel/panel/close");
    h.Step(3);
    EXPECT_FALSE(Shown("Canvas/transactionPanel"));
}

TEST_F(LobbyTest, ClickingTheOwnAvatarShowsNothing) {
    SignIn("Ann", kAnnAddress);
    GameObject* me = EnterLobby();
    ScriptedInput input;
    input.Tap(ScreenOfBody(me));
    h.Step(3);
    // The log line proves that the tap hit the avatar; without it, a tap that missed would also
    // leave the panel closed and pass.
    EXPECT_TRUE(h.Logged("I clicked myself!"));
    EXPECT_FALSE(Shown("Canvas/transactionPanel"));
}

TEST_F(LobbyTest, WithNobodySignedInAClickShowsAnEmptyAddressAndNoLabelsShow) {
    EnterLobby();
    Peer& bob = OtherPlayer("Bob");
    GameObject* theirs = OtherAvatar(bob, {1, 0, 3});
    // Bob does have a nickname, so the label is hidden because nobody is signed in on this device.
    EXPECT_FALSE(theirs->Find("label")->activeSelf());
    ScriptedInput input;
    input.Tap(ScreenOfBody(theirs));
    h.Step(3);
    EXPECT_EQ(TextAt("Canvas/transactionPanel/panel/toAddress"), "Wallet Address: ");
}

TEST_F(LobbyTest, NicknamesShowAsPlainTextCutToLength) {
    SignIn("Ann", kAnnAddress);
    EnterLobby();
    Peer& mallory = OtherPlayer("<color=#FF0000><size=200>Mallory</size></color> the very long name");
    GameObject* theirs = OtherAvatar(mallory, {1, 0, 3});
    std::string label = theirs->Find("label")->GetComponent<engine::world::WorldText>()->text;
    // Twelve characters are kept and an ellipsis is added. The cut falls inside the first tag,
    // which shows that tags count as ordinary characters.
    EXPECT_EQ(label, "<color=#FF00\u2026");
    ScriptedInput input;
    input.Tap(ScreenOfBody(theirs));
    h.Step(3);
    GameObject* name = Find("Canvas/transactionPanel/panel/toUsername");
    // With rich text off, markup in a nickname is drawn as typed and cannot restyle the panel.
    EXPECT_FALSE(name->GetComponent<engine::Text>()->richText);
    EXPECT_EQ(name->GetComponent<engine::Text>()->text, "Username: " + label);
}

TEST_F(LobbyTest, EscapeOnlyAsksAndTheLeaveButtonLeavesToLoginThenTheLoginScene) {
    SignIn("Ann", kAnnAddress);
    EnterLobby();
    ScriptedInput input;
    input.Key(engine::KeyCode::Escape);
    h.Step(3);
    EXPECT_TRUE(Shown("Canvas/leaveRoomPanel"));
    EXPECT_TRUE(rooms::PhotonNetwork::InRoom());
    input.Tap("Canvas/leaveRoomPanel/panel/stay");
    h.Step(3);
    EXPECT_FALSE(Shown("Canvas/leaveRoomPanel"));
    EXPECT_TRUE(rooms::PhotonNetwork::InRoom());

    // The pause gives the question two frames to open before its own button is tapped.
    input.Tap("Canvas/leaveButton").Wait(2).Tap("Canvas/leaveRoomPanel/panel/leave");
    ASSERT_TRUE(StepUntil([&] { return InScene("LogInScene"); }));
    EXPECT_FALSE(rooms::PhotonNetwork::InRoom());
    // Leaving the room keeps the connection to the server, which the next test builds on.
    EXPECT_TRUE(rooms::PhotonNetwork::IsConnectedAndReady());
}

TEST_F(LobbyTest, ComingBackWhileConnectedJoinsWithoutConnectingAgain) {
    SignIn("Ann", kAnnAddress);
    EnterLobby();
    manager()->LeaveRoom();
    ASSERT_TRUE(StepUntil([&] { return InScene("LogInScene"); }));
    // Counted once the login scene is up, so a connection made by the second visit would raise the
    // number.
    uint64_t connections = server.connections();
    GameObject* again = EnterLobby();
    EXPECT_TRUE(again);
    EXPECT_EQ(server.connections(), connections);
}

TEST_F(LobbyTest, AnUnreachableServerTakesTheLoadingPanelDownAndSaysSo) {
    // The address was set when the fixture was built, so the lobby now calls a port where nobody
    // answers. EnterLobby is no use here, as it waits for an avatar that will not come.
    server.Stop();
    engine::SceneManager::LoadScene("Lobby");
    ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/problemPanel"); }));
    EXPECT_FALSE(Shown("Canvas/loadingPanel"));
    EXPECT_EQ(TextAt("Canvas/problemPanel/panel/message"), "The lobby server cannot be reached.");
    // Not in a room: its button leaves at once.
    ScriptedInput input;
    input.Tap("Canvas/problemPanel/panel/back");
    ASSERT_TRUE(StepUntil([&] { return InScene("LogInScene"); }));
}

TEST_F(LobbyTest, TheEleventhPlayerIsToldTheLobbyIsFull) {
    // OtherPlayer also returns when a join fails, hence the check on each. The peers stay in the
    // room because the fixture keeps them until the test ends.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(OtherPlayer("P" + std::to_string(i)).joined);
    engine::SceneManager::LoadScene("Lobby");
    ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/problemPanel"); }));
    EXPECT_FALSE(Shown("Canvas/loadingPanel"));
    EXPECT_EQ(TextAt("Canvas/problemPanel/panel/message"), "The lobby is full. Try again later.");
    EXPECT_FALSE(manager()->_newPlayer);
}

// Swaps the avatar list in the short time between the scene's loading and its manager's start,
// then waits for the problem panel.
class LobbyFailuresTest : public LobbyTest {
protected:
    // The lobby with another list of avatar templates.
    void EnterWithTemplates(std::vector<std::string> templates) {
        engine::SceneManager::LoadScene("Lobby");
        // Exactly one step: before it there is no manager to find, and with more the manager could
        // already have used its own list.
        h.Step();  // loaded, not started
        manager()->playerPrefabs = std::move(templates);
        // A failed ASSERT leaves this helper but not the test that called it, whose own checks
        // still run.
        ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/problemPanel"); }));
    }
};

TEST_F(LobbyFailuresTest, NoTemplatesSaysSo) {
    EnterWithTemplates({});
    EXPECT_FALSE(Shown("Canvas/loadingPanel"));
    EXPECT_EQ(TextAt("Canvas/problemPanel/panel/message"), "There is no avatar to play with.");
}

TEST_F(LobbyFailuresTest, AnAvatarThatCannotBeMadeSaysSo) {
    // The name is there twice because the pick skips the last entry of a longer list; this way the
    // ordinary choice also lands on a missing template.
    EnterWithTemplates({"Prefabs/Lobby/missing", "Prefabs/Lobby/missing"});
    EXPECT_TRUE(h.Logged("Player has not been instantiated."));
    EXPECT_EQ(TextAt("Canvas/problemPanel/panel/message"), "Your avatar could not be made.");
}

TEST_F(LobbyTest, OnAPhoneTheControlsShowAndDriveTheOwnAvatar) {
    // Set before the lobby loads, so the scene comes up as on a phone. The fixture's destructor
    // puts the desktop platform back for later tests.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    SignIn("Ann", kAnnAddress);
    GameObject* me = EnterLobby();
    ASSERT_TRUE(Shown("Canvas/mobileControls"));
    EXPECT_TRUE(me->GetComponent<Web3MultiplayerRPG::PlayerInput>()->neverAutoSwitchControlSchemes);
    Vector2 stick;
    ASSERT_TRUE(ScriptedInput::FindTarget("Canvas/mobileControls/moveStick", stick));
    ScriptedInput input;
    // Drags the stick 200 units up over 4 frames and holds it for 60. After 20 steps it is still
    // held at full deflection; the 60 steps that follow run past the release, so the input must be
    // back at 0.
    input.Press(stick).DragTo(stick + Vector2{0, 200}, 4).Wait(60).Release();
    h.Step(20);
    EXPECT_NEAR(me->GetComponent<Web3MultiplayerRPG::PlayerInputController>()->move.y, 1, 1e-4);
    h.Step(60);
    EXPECT_GT(Transform3D(me->transform()).position().z, 1.f);
    EXPECT_EQ(me->GetComponent<Web3MultiplayerRPG::PlayerInputController>()->move.y, 0);  // released
}

}  // namespace
}  // namespace lobby_test
