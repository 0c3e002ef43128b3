// A room server on a loopback port and helpers that step frames until the network has answered.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/testing/pump.h"
#include "services/rooms/client.h"
#include "services/rooms/standin.h"

namespace rooms {

// What a raw client heard, in order.
struct Heard {
    // The callbacks keep the address of this object, so it must not move or be copied while the
    // client can still call them. Peer holds it through a pointer for that reason.
    explicit Heard(RoomClient& c) {
        c.events.onConnectedToMaster = [this] { master = true; };
        c.events.onDisconnected = [this](const std::string&) { disconnected = true; };
        c.events.onJoined = [this] { joined = true; };
        c.events.onJoinFailed = [this](const std::string& r) { joinFailed = r; };
        c.events.onLeft = [this] { left = true; };
        c.events.onActorJoined = [this](const Actor& a) { actorsJoined.push_back(a); };
        c.events.onActorLeft = [this](const Actor& a) { actorsLeft.push_back(a.number); };
        c.events.onNickname = [this](const Actor& a) { nicknames.push_back(a.nickname); };
        c.events.onInstantiate = [this](const Spawn& s) { spawns.push_back(s); };
        c.events.onState = [this](int view, int actor, const Json& state) { states.push_back({view, actor, state}); };
        c.events.onEvent = [this](int actor, int code, const Json& data) { events.push_back({actor, code, data}); };
        c.events.onRefused = [this](const std::string& r) { refusals.push_back(r); };
    }
    // Holds its own copy of the JSON, so tests can read it after the callback has returned.
    struct State {
        int view, actor;
        Json state;
    };
    struct EventSeen {
        int actor, code;
        Json data;
    };
    // These flags go from false to true and are not reset, so they cannot show a second event of
    // the same kind.
    bool master = false, disconnected = false, joined = false, left = false;
    std::string joinFailed;
    std::vector<Actor> actorsJoined;
    std::vector<int> actorsLeft;
    std::vector<std::string> nicknames, refusals;
    std::vector<Spawn> spawns;
    std::vector<State> states;
    std::vector<EventSeen> events;
};

class RoomsTest : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port; clients learn the real one from server.Url().
    RoomsTest() {
        std::string error;
        EXPECT_TRUE(server.Start("127.0.0.1", 0, error)) << error;
    }

    bool StepUntil(const std::function<bool()>& done) { return engine::testing::PumpUntil(h, done, 30); }

    // The client is declared first because the initializer of heard hooks into it.
    struct Peer {
        RoomClient client;
        std::unique_ptr<Heard> heard = std::make_unique<Heard>(client);
    };
    // A client connected and in `room`.
    Peer& Join(const std::string& nickname, const std::string& room = "Room 1", int maxPlayers = 10) {
        // Peers are held by pointer, so a reference returned earlier stays valid when a later Join
        // makes the vector grow.
        peers.push_back(std::make_unique<Peer>());
        Peer& p = *peers.back();
        p.client.SetNickname(nickname);
        p.client.Connect(server.Url());
        EXPECT_TRUE(StepUntil([&] { return p.heard->master; }));
        EXPECT_TRUE(p.client.JoinOrCreateRoom(room, maxPlayers));
        // A refusal ends the wait too, so coming back from Join does not prove that the peer is in
        // the room. Check joined or joinFailed where it matters.
        EXPECT_TRUE(StepUntil([&] { return p.heard->joined || !p.heard->joinFailed.empty(); }));
        return p;
    }

    // Members are destroyed in reverse order, so the peers go before the server and the harness.
    engine::testing::Harness h;
    RoomServer server;
    std::vector<std::unique_ptr<Peer>> peers;
};

}  // namespace rooms
