// The room service's client (protocol.h): connection, one room at a time, actors and their
// nicknames, the views this client creates and the ones others create, their state and events.
// Everything it reports arrives on the main thread, through the handlers set in `events`.
//
//   RoomClient client;
//   client.events.onConnectedToMaster = [&] { client.JoinOrCreateRoom("Room 1", 10); };
//   client.events.onJoined = [&] { int view = client.Instantiate("AvatarBlue", spawn, rotation); };
//   client.Connect(url);
#pragma once

#include <functional>
#include <map>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/net/websocket_client.h"

namespace rooms {

using Json = nlohmann::json;

struct Actor {
    int number = 0;
    std::string nickname;
};

// A view some actor created: what to build, where, and its last state (null when none yet).
struct Spawn {
    int view = 0;
    int owner = 0;
    std::string templateName;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    Json state;
};

class RoomClient {
public:
    struct Events {
        std::function<void()> onConnectedToMaster;
        // The connection ended (refused, dropped or closed); the room, if any, is gone with it.
        std::function<void(const std::string& reason)> onDisconnected;
        std::function<void()> onJoined;
        std::function<void(const std::string& reason)> onJoinFailed;
        std::function<void()> onLeft;
        std::function<void(const Actor&)> onActorJoined;
        std::function<void(const Actor&)> onActorLeft;
        std::function<void(const Actor&)> onNickname;
        // A view of another actor: created after this client joined, or found in the room on joining.
        std::function<void(const Spawn&)> onInstantiate;
        std::function<void(int view, int actor, const Json& state)> onState;
        std::function<void(int actor, int code, const Json& data)> onEvent;
        // Something the server refused (a malformed or disallowed request).
        std::function<void(const std::string& reason)> onRefused;
    };
    Events events;

    void Connect(const std::string& url);
    void Disconnect();
    // The socket is open.
    bool IsConnected() const { return socket_.isOpen(); }
    // Open and greeted by the server: rooms can be joined.
    bool IsConnectedAndReady() const { return IsConnected() && ready_; }
    bool InRoom() const { return actor_ != 0; }

    // False (nothing sent) when not ready or already in a room or joining.
    bool JoinOrCreateRoom(const std::string& room, int maxPlayers);
    bool LeaveRoom();
    void SetNickname(const std::string& nickname);
    const std::string& nickname() const { return nickname_; }

    // A new view of this client at a place; its id, or 0 when not in a room or out of ids.
    int Instantiate(const std::string& templateName, glm::vec3 position, glm::quat rotation);
    void SendState(int view, const Json& state);
    void RaiseEvent(int code, const Json& data);

    int localActor() const { return actor_; }
    const std::string& roomName() const { return room_; }
    int maxPlayers() const { return maxPlayers_; }
    const std::map<int, Actor>& actors() const { return actors_; }
    // The nickname of an actor in the room, "" when there is none.
    std::string NicknameOf(int actor) const;

private:
    void OnMessage(const std::string& text);
    void OnJoined(const Json& m);
    void ResetRoom();
    void Send(const Json& message);

    engine::net::WebSocketClient socket_;
    bool ready_ = false;
    bool joining_ = false;
    bool leaving_ = false;
    std::string nickname_;
    std::string room_;
    int actor_ = 0;
    int maxPlayers_ = 0;
    int nextView_ = 1;
    std::map<int, Actor> actors_;
};

}  // namespace rooms
