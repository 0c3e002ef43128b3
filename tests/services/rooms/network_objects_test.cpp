/*
 * Checks that networked scene objects are built, moved and removed as players come, act and go.
 * The test process plays Ann through PhotonNetwork, while Bob is a raw client from RoomsTest, and
 * both talk to the same room server. Ann joins in the fixture's constructor and so is actor 1,
 * which makes Bob actor 2. The tests act on one side and step frames until the other side shows
 * the effect. Where nothing should happen, they step a fixed number of frames or wait for a later
 * message instead.
 */
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/component.h"
#include "engine/data/resources.h"
#include "engine/world/animator.h"
#include "engine/world/transform3d.h"
#include "rooms_fixture.h"
#include "services/rooms/photon_network.h"
#include "services/rooms/photon_view.h"

namespace rooms {
namespace {

using engine::GameObject;
using engine::world::Animator;
using engine::world::Transform3D;

// Writes the room callbacks down as short texts, such as "entered:Bob" or "gone:2", that a test
// can wait for. The list is not cleared, so Saw also finds things that happened long before the
// call.
struct Callbacks : engine::Component, IRoomCallbacks {
    void OnEnable() override { PhotonNetwork::AddCallbackTarget(this); }
    void OnDisable() override { PhotonNetwork::RemoveCallbackTarget(this); }
    void OnConnectedToMaster() override { seen.push_back("master"); }
    void OnJoinedRoom() override { seen.push_back("joined"); }
    void OnJoinRoomFailed(const std::string& r) override { seen.push_back("failed:" + r); }
    void OnLeftRoom() override { seen.push_back("left"); }
    void OnDisconnected(const std::string&) override { seen.push_back("disconnected"); }
    void OnPlayerEnteredRoom(const Player& p) override { seen.push_back("entered:" + p.NickName); }
    void OnPlayerLeftRoom(const Player& p) override { seen.push_back("gone:" + std::to_string(p.ActorNumber)); }
    bool Saw(const std::string& what) const { return std::find(seen.begin(), seen.end(), what) != seen.end(); }
    std::vector<std::string> seen;
};

class NetworkObjectsTest : public RoomsTest {
protected:
    // The order matters: the resource root is set before the template is loaded, the callback
    // target exists before connecting so that "master" is not missed, and joining waits for
    // "master". EXPECT is used because ASSERT returns from the function, which a constructor does
    // not allow.
    NetworkObjectsTest() {
        engine::Resources::SetRoot(std::filesystem::path(TRIO_ASSETS_DIR).parent_path() / "tests" / "fixtures");
        PhotonNetwork::SetServerUrl(server.Url());
        // The template is registered by its path but known afterwards by the returned name, which
        // is what Instantiate takes below.
        EXPECT_EQ(PhotonNetwork::RegisterTemplate("Prefabs/net_avatar"), "NetAvatar");
        callbacks = GameObject::Create("callbacks")->AddComponent<Callbacks>();
        PhotonNetwork::SetNickName("Ann");
        PhotonNetwork::ConnectUsingSettings();
        EXPECT_TRUE(StepUntil([&] { return callbacks->Saw("master"); }));
        EXPECT_TRUE(PhotonNetwork::JoinOrCreateRoom("Room 1", 10));
        EXPECT_TRUE(StepUntil([&] { return callbacks->Saw("joined"); }));
    }
    std::vector<GameObject*> Avatars() {
        std::vector<GameObject*> out;
        for (PhotonView* v : engine::FindObjectsOfType<PhotonView>()) out.push_back(v->gameObject());
        return out;
    }
    // Gives null until such a view exists, so it can serve as a wait condition.
    PhotonView* ViewOwnedBy(int actor) {
        for (PhotonView* v : engine::FindObjectsOfType<PhotonView>())
            if (v->OwnerActorNr == actor) return v;
        return nullptr;
    }
    Callbacks* callbacks;
};

TEST_F(NetworkObjectsTest, OwnObjectIsMineAndOthersSeeItMove) {
    GameObject* me = PhotonNetwork::Instantiate("NetAvatar", {1, 0, 2}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(me);
    auto* view = me->GetComponent<PhotonView>();
    EXPECT_TRUE(view->IsMine());
    // Actor 1's first view id is 1001; the forged state further down relies on that number.
    EXPECT_EQ(view->ViewID, 1001);
    EXPECT_EQ(view->Owner().NickName, "Ann");
    EXPECT_NEAR(Transform3D(me->transform()).position().z, 2, 1e-5);

    Peer& bob = Join("Bob");
    // Bob joined after the object was made, so its spawn came with his join and needs no further
    // wait.
    ASSERT_EQ(bob.heard->spawns.size(), 1u);
    EXPECT_EQ(bob.heard->spawns[0].templateName, "NetAvatar");
    ASSERT_TRUE(StepUntil([&] { return callbacks->Saw("entered:Bob"); }));

    Transform3D(me->transform()).SetPosition({4, 0, 2});
    me->GetComponent<Animator>()->SetFloat(Animator::StringToHash("Speed"), 2);
    // Waits for the new position itself, since the first states to arrive may still hold the old
    // one.
    ASSERT_TRUE(StepUntil([&] {
        return !bob.heard->states.empty() && bob.heard->states.back().state["t"]["p"][0] == 4;
    }));
    // This refers into Bob's list, which may move when another state is added, so it is read
    // before more frames are stepped.
    const Json& state = bob.heard->states.back().state;
    // The hash is turned into text because keys of a JSON object are strings.
    EXPECT_EQ(state.at("a").at("f").at(std::to_string(Animator::StringToHash("Speed"))), 2);

    // Standing still sends nothing more.
    size_t sent = bob.heard->states.size();
    h.Step(60);
    EXPECT_EQ(bob.heard->states.size(), sent);
}

TEST_F(NetworkObjectsTest, AnotherPlayersObjectIsBuiltMovedSmoothlyAndRemovedWhenTheyLeave) {
    Peer& bob = Join("Bob");
    int view = bob.client.Instantiate("NetAvatar", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return ViewOwnedBy(2) != nullptr; }));
    PhotonView* theirs = ViewOwnedBy(2);
    EXPECT_FALSE(theirs->IsMine());
    EXPECT_EQ(theirs->ViewID, view);
    EXPECT_EQ(theirs->Owner().NickName, "Bob");

    // Sent a tenth of a second apart by the owner's clock, however they arrive.
    bob.client.SendState(view, {{"t", {{"p", {0, 0, 0}}, {"r", {0, 0, 0, 1}}, {"s", 10.0}}}});
    bob.client.SendState(view, {{"t", {{"p", {6, 0, 0}}, {"r", {0, 0, 0, 1}}, {"s", 10.1}}}});
    // Frames at their real pace, as in the app: a late second state still arrives in time to be eased to.
    float last = 0;
    // Going from 0 to 6 in a tenth of a second is about one unit per 16 ms frame, so an eased move
    // shows several positions between 0.5 and 5.5, while a jump shows none.
    bool between = false, arrived = false;
    // With the sleep below, 300 frames allow nearly five seconds before the test gives up.
    for (int frame = 0; frame < 300 && !arrived; ++frame) {
        h.Step();
        float x = Transform3D(theirs->transform()).position().x;
        EXPECT_GE(x, last - 1e-4f);  // never jumps back
        between |= x > 0.5f && x < 5.5f;
        last = x;
        arrived = x > 5.99f;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(between);  // it travelled, it did not snap

    GameObject* theirObject = theirs->gameObject();
    // The handle turns false once the object is destroyed, which a plain pointer could not tell.
    engine::Ref<GameObject> handle(theirObject);
    bob.client.LeaveRoom();
    ASSERT_TRUE(StepUntil([&] { return !handle; }));
    EXPECT_TRUE(callbacks->Saw("gone:2"));
}

TEST_F(NetworkObjectsTest, OnlyRegisteredTemplatesAreBuiltFromTheNetwork) {
    Peer& bob = Join("Bob");
    // The unknown template goes first on the same connection. Once the avatar sent after it
    // appears, the first request has been dealt with, and a count of one shows that it built
    // nothing.
    bob.client.Instantiate("Dragon", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    bob.client.Instantiate("NetAvatar", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return ViewOwnedBy(2) != nullptr; }));
    EXPECT_EQ(Avatars().size(), 1u);
    EXPECT_TRUE(h.Logged("unknown template"));
    EXPECT_EQ(PhotonNetwork::Instantiate("Dragon", {}, glm::quat(1, 0, 0, 0)), nullptr);
}

TEST_F(NetworkObjectsTest, AForgedStateDoesNotMoveSomeoneElsesObject) {
    Peer& bob = Join("Bob");
    GameObject* me = PhotonNetwork::Instantiate("NetAvatar", {1, 0, 1}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return bob.heard->spawns.size() == 1; }));
    // Taken beforehand so that the wait below sees a new refusal and not an earlier one.
    uint64_t refused = server.refused();
    bob.client.SendState(1001, {{"t", {{"p", {50, 0, 0}}, {"r", {0, 0, 0, 1}}}}});
    ASSERT_TRUE(StepUntil([&] { return server.refused() > refused; }));
    // Leaves time for a forwarded state to arrive and move the object, if the server had let it
    // through.
    h.Step(20);
    EXPECT_NEAR(Transform3D(me->transform()).position().x, 1, 1e-5);
}

TEST_F(NetworkObjectsTest, LeavingTheRoomRemovesEveryNetworkObject) {
    Peer& bob = Join("Bob");
    bob.client.Instantiate("NetAvatar", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    PhotonNetwork::Instantiate("NetAvatar", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // One object is Ann's own and one is Bob's, so the removal is checked for both kinds.
    ASSERT_TRUE(StepUntil([&] { return Avatars().size() == 2; }));
    EXPECT_TRUE(PhotonNetwork::LeaveRoom());
    ASSERT_TRUE(StepUntil([&] { return callbacks->Saw("left"); }));
    // One more frame, so that the count does not depend on the objects going in the same frame as
    // the callback.
    h.Step();
    EXPECT_TRUE(Avatars().empty());
    EXPECT_TRUE(PhotonNetwork::IsConnectedAndReady());
    EXPECT_FALSE(PhotonNetwork::InRoom());
    EXPECT_EQ(PhotonNetwork::Instantiate("NetAvatar", {}, glm::quat(1, 0, 0, 0)), nullptr);  // not in a room
}

TEST_F(NetworkObjectsTest, ALostConnectionRemovesTheObjectsAndSaysSo) {
    Peer& bob = Join("Bob");
    bob.client.Instantiate("NetAvatar", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return Avatars().size() == 1; }));
    // Unlike leaving the room, this also ends the connection, so IsConnected has to turn false as
    // well.
    server.Stop();
    ASSERT_TRUE(StepUntil([&] { return callbacks->Saw("disconnected"); }));
    h.Step();
    EXPECT_TRUE(Avatars().empty());
    EXPECT_FALSE(PhotonNetwork::IsConnected());
}

}  // namespace
}  // namespace rooms
