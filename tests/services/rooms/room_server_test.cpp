/*
 * Tests what the room server passes on, caches and refuses, using raw clients without scene
 * objects. Join returns once the server has answered, so players who join in turn get the actor
 * numbers 1, 2, 3. What the other players hear arrives later, which is why the tests wait on the
 * lists in Heard before they compare. To show that something was dropped, they wait for the
 * server's refusal count or its error answer and then look at what a bystander received.
 */
#include "engine/net/websocket_client.h"
#include "rooms_fixture.h"

namespace rooms {
namespace {

TEST_F(RoomsTest, PlayersJoinTheSameRoomAndSeeEachOther) {
    Peer& ann = Join("Ann");
    Peer& bob = Join("Bob");
    EXPECT_EQ(ann.client.localActor(), 1);
    EXPECT_EQ(bob.client.localActor(), 2);
    EXPECT_EQ(bob.client.roomName(), "Room 1");
    EXPECT_EQ(bob.client.maxPlayers(), 10);
    // Bob knows Ann from joining, as she was there first, while Ann has to wait for the event that
    // announces Bob.
    EXPECT_EQ(bob.client.NicknameOf(1), "Ann");
    ASSERT_TRUE(StepUntil([&] { return ann.heard->actorsJoined.size() == 1; }));
    EXPECT_EQ(ann.heard->actorsJoined[0].nickname, "Bob");
    EXPECT_EQ(ann.client.NicknameOf(2), "Bob");

    bob.client.SetNickname("Robert");
    ASSERT_TRUE(StepUntil([&] { return !ann.heard->nicknames.empty(); }));
    EXPECT_EQ(ann.client.NicknameOf(2), "Robert");
}

TEST_F(RoomsTest, AnInstantiatedViewReachesTheOthersWithItsOwner) {
    Peer& ann = Join("Ann");
    Peer& bob = Join("Bob");
    // A quarter turn about the y axis: glm takes w first, and both w and y are 0.7071, the cosine
    // and sine of 45 degrees.
    int view = ann.client.Instantiate("AvatarBlue", {1, 2, 3}, glm::quat(0.7071f, 0, 0.7071f, 0));
    EXPECT_EQ(view, 1001);
    ASSERT_TRUE(StepUntil([&] { return bob.heard->spawns.size() == 1; }));
    const Spawn& s = bob.heard->spawns[0];
    EXPECT_EQ(s.view, 1001);
    EXPECT_EQ(s.owner, 1);
    EXPECT_EQ(s.templateName, "AvatarBlue");
    // Small whole numbers are exact as floats, so the position is compared exactly and the
    // rotation with a tolerance.
    EXPECT_EQ(s.position, glm::vec3(1, 2, 3));
    EXPECT_NEAR(s.rotation.y, 0.7071f, 1e-4);
    // The owner has not sent a state yet, so there is none to hand over.
    EXPECT_TRUE(s.state.is_null());
    EXPECT_TRUE(ann.heard->spawns.empty());  // not sent back to its owner
}

TEST_F(RoomsTest, StateGoesFromTheOwnerToTheOthersAndALateJoinerGetsTheLast) {
    Peer& ann = Join("Ann");
    Peer& bob = Join("Bob");
    int view = ann.client.Instantiate("AvatarBlue", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // Sent without waiting in between. Five must arrive, so the server may not merge them, and the
    // last one carries x = 5.
    for (int i = 1; i <= 5; ++i) ann.client.SendState(view, {{"t", {{"p", {i, 0, 0}}}}});
    ASSERT_TRUE(StepUntil([&] { return bob.heard->states.size() == 5; }));
    EXPECT_EQ(bob.heard->states.back().actor, 1);
    EXPECT_EQ(bob.heard->states.back().state["t"]["p"][0], 5);

    Peer& cid = Join("Cid");
    ASSERT_EQ(cid.heard->spawns.size(), 1u);  // cached: built from the join answer
    EXPECT_EQ(cid.heard->spawns[0].owner, 1);
    // The late joiner gets the newest state inside the spawn itself and not as a separate state
    // message.
    EXPECT_EQ(cid.heard->spawns[0].state["t"]["p"][0], 5);
    EXPECT_EQ(cid.client.actors().size(), 3u);
}

TEST_F(RoomsTest, AForgedStateForSomeoneElsesViewIsDropped) {
    Peer& ann = Join("Ann");
    Peer& bob = Join("Bob");
    Peer& cid = Join("Cid");
    int view = ann.client.Instantiate("AvatarBlue", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return cid.heard->spawns.size() == 1; }));
    // The forged state must be refused before the true one is sent. If the server had passed on
    // the 99, it would have reached Cid first, and his list would not hold just the owner's 1.
    uint64_t refusedBefore = server.refused();
    bob.client.SendState(view, {{"t", {{"p", {99, 0, 0}}}}});
    ASSERT_TRUE(StepUntil([&] { return server.refused() == refusedBefore + 1; }));
    ann.client.SendState(view, {{"t", {{"p", {1, 0, 0}}}}});
    ASSERT_TRUE(StepUntil([&] { return cid.heard->states.size() == 1; }));
    EXPECT_EQ(cid.heard->states[0].state["t"]["p"][0], 1);  // only the owner's
    EXPECT_EQ(cid.heard->states[0].actor, 1);

}

TEST_F(RoomsTest, TheServerStampsTheSenderAndIgnoresTheActorItClaims) {
    Peer& ann = Join("Ann");
    Peer& bob = Join("Bob");
    // The data claims to come from actor 1, but Ann must see 2, Bob's own number.
    bob.client.RaiseEvent(7, {{"actor", 1}, {"text", "hi"}});
    ASSERT_TRUE(StepUntil([&] { return ann.heard->events.size() == 1; }));
    EXPECT_EQ(ann.heard->events[0].actor, 2);
    EXPECT_EQ(ann.heard->events[0].code, 7);
}

TEST_F(RoomsTest, LeavingTakesTheActorsViewsAwayAndEmptyRoomsGo) {
    Peer& ann = Join("Ann");
    Peer& bob = Join("Bob");
    // Gives Ann a view to leave behind, so that Cid's empty spawn list further down means
    // something.
    ann.client.Instantiate("AvatarBlue", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return bob.heard->spawns.size() == 1; }));
    EXPECT_TRUE(ann.client.LeaveRoom());
    ASSERT_TRUE(StepUntil([&] { return ann.heard->left && bob.heard->actorsLeft.size() == 1; }));
    EXPECT_EQ(bob.heard->actorsLeft[0], 1);
    EXPECT_FALSE(ann.client.InRoom());
    EXPECT_TRUE(ann.client.IsConnectedAndReady());  // back at the master server
    EXPECT_EQ(bob.client.actors().size(), 1u);

    Peer& cid = Join("Cid");
    EXPECT_TRUE(cid.heard->spawns.empty());  // the leaver's avatar is not cached any more

    // With both gone the room is empty. Dan then asks for the same room name, and number 1 shows
    // that counting has started afresh.
    bob.client.Disconnect();
    cid.client.Disconnect();
    ASSERT_TRUE(StepUntil([&] { return bob.heard->disconnected && cid.heard->disconnected; }));
    Peer& dan = Join("Dan");
    EXPECT_EQ(dan.client.localActor(), 1);  // a new room
}

TEST_F(RoomsTest, ADroppedConnectionLeavesItsRoom) {
    Peer& ann = Join("Ann");
    // Built by hand and not with Join, because the fixture keeps its peers until the test ends and
    // this client has to be destroyed midway.
    auto bob = std::make_unique<RoomClient>();
    bob->Connect(server.Url());
    bool ready = false;
    bob->events.onConnectedToMaster = [&] { ready = true; };
    ASSERT_TRUE(StepUntil([&] { return ready; }));
    bob->JoinOrCreateRoom("Room 1", 10);
    // Bob has no Heard here, so his progress is read from what Ann is told.
    ASSERT_TRUE(StepUntil([&] { return ann.heard->actorsJoined.size() == 1; }));
    bob->Instantiate("AvatarRed", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return ann.heard->spawns.size() == 1; }));
    bob.reset();  // gone without a word
    ASSERT_TRUE(StepUntil([&] { return ann.heard->actorsLeft.size() == 1; }));
}

TEST_F(RoomsTest, TheEleventhPlayerCannotJoinRoom1) {
    // Join asks for a limit of 10 by default, so these ten fill the room exactly.
    for (int i = 0; i < 10; ++i) {
        Peer& p = Join("P" + std::to_string(i));
        EXPECT_TRUE(p.heard->joined) << i;
    }
    Peer& eleventh = Join("Late");
    EXPECT_FALSE(eleventh.heard->joined);
    EXPECT_EQ(eleventh.heard->joinFailed, "full");
    EXPECT_FALSE(eleventh.client.InRoom());
    // The limit counts per room: a player can still enter another one.
    Peer& elsewhere = Join("Other", "Room 2");
    EXPECT_TRUE(elsewhere.heard->joined);
}

TEST_F(RoomsTest, MalformedRequestsAreRefusedAndChangeNothing) {
    Peer& ann = Join("Ann");
    Peer& bob = Join("Bob");
    engine::net::WebSocketClient raw;
    std::vector<std::string> answers;
    raw.Connect(server.Url(), {.onMessage = [&](const std::string& t) { answers.push_back(t); }});
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 1; }));  // master
    // Ten requests: text that is no JSON, JSON that is no object, a missing, wrongly typed and
    // unknown op, a join without a limit and one with a huge limit, and three room actions outside
    // a room. With the greeting that makes 11 answers, one for each request.
    for (const char* bad : {"not json", "[1,2]", "{}", "{\"op\":7}", "{\"op\":\"fly\"}",
                            "{\"op\":\"join\",\"room\":\"Room 1\"}",
                            "{\"op\":\"join\",\"room\":\"Room 1\",\"maxPlayers\":100000}",
                            "{\"op\":\"instantiate\",\"view\":1}", "{\"op\":\"state\",\"view\":1001}",
                            "{\"op\":\"leave\"}"})
        raw.Send(bad);
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 11; }));
    // Starts at 1 because answer 0 is the greeting. A refused join may be answered with
    // joinFailed, the others with error.
    for (size_t i = 1; i < answers.size(); ++i) {
        Json a = Json::parse(answers[i]);
        EXPECT_TRUE(a["op"] == "error" || a["op"] == "joinFailed") << answers[i];
    }
    // A view id in another actor's range, and one already in use.
    int mine = ann.client.Instantiate("AvatarBlue", {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(StepUntil([&] { return bob.heard->spawns.size() == 1; }));
    // A proper join on the same connection still gets its answer, so the bad requests did not
    // close it.
    raw.Send(Json{{"op", "join"}, {"room", "Room 1"}, {"maxPlayers", 10}}.dump());
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 12; }));
    // The first id, 1001, is Ann's and in use, 2001 lies in Bob's range, and 3000 is refused as
    // well although this player is the third to join.
    for (int id : {mine, 2001, 3000})
        raw.Send(Json{{"op", "instantiate"}, {"view", id}, {"template", "AvatarBlue"}, {"position", {0, 0, 0}},
                      {"rotation", {0, 0, 0, 1}}}
                     .dump());
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 15; }));
    for (size_t i = 12; i < 15; ++i) EXPECT_EQ(Json::parse(answers[i])["op"], "error") << answers[i];
    // Gives a wrongly accepted view time to reach Bob, whose list must still hold Ann's avatar and
    // nothing else.
    h.Step(10);
    EXPECT_EQ(bob.heard->spawns.size(), 1u);
}

}  // namespace
}  // namespace rooms
