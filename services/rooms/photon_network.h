// The multiplayer layer the lobby is built on: one connection to the room service, one room, and
// network objects made from templates. A template is named on the network by its root object's name
// and must be registered before it is created, locally or because another player made one, so a
// peer can only make this client build what it allows. An object made here is owned by this client
// and its PhotonView's observed components send its state about SerializationRate times a second;
// the same object on the other clients is moved by that state. Objects of an actor who leaves go with
// them; leaving the room or losing the connection removes every network object.
//
//   PhotonNetwork::RegisterTemplate("Prefabs/Lobby/AvatarBlue");
//   PhotonNetwork::AddCallbackTarget(this);              // IRoomCallbacks
//   PhotonNetwork::ConnectUsingSettings();               // -> OnConnectedToMaster
//   PhotonNetwork::JoinOrCreateRoom("Room 1", 10);       // -> OnJoinedRoom / OnJoinRoomFailed
//   GameObject* me = PhotonNetwork::Instantiate("AvatarBlue", spawn, glm::quat(1, 0, 0, 0));
//   PhotonNetwork::LeaveRoom();                          // -> OnLeftRoom
//
// All of it runs on the main thread; callbacks come at the start of a frame.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "services/rooms/client.h"

namespace rooms {

struct Player {
    int ActorNumber = 0;
    std::string NickName;
    bool IsLocal = false;
};

class IRoomCallbacks {
public:
    virtual ~IRoomCallbacks() = default;
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(const std::string& /*cause*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(const std::string& /*reason*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const Player&) {}
    virtual void OnPlayerLeftRoom(const Player&) {}
};

class PhotonNetwork {
public:
    static inline int SerializationRate = 15;  // state messages per second per owned object

    // The room service's address (the app sets the one of its settings or embedded stand-in), else
    // trio-server's on this machine.
    static void SetServerUrl(std::string url);
    static std::string ServerUrl();

    static void ConnectUsingSettings();
    static void Disconnect();
    static bool IsConnected();
    static bool IsConnectedAndReady();
    static bool InRoom();
    static bool JoinOrCreateRoom(const std::string& room, int maxPlayers);
    // Leaves the room; the room service keeps no inactive slots, so becoming inactive is leaving.
    static bool LeaveRoom(bool becomeInactive = true);

    // Network name of the template (its root object's name), or nullopt when it cannot be read.
    static std::optional<std::string> RegisterTemplate(const std::string& resourcePath);
    static bool IsRegistered(const std::string& templateName);
    // A new object of this client from a registered template; nullptr (logged) when not in a room or
    // the template is not registered or has no PhotonView on its root.
    static engine::GameObject* Instantiate(const std::string& templateName, glm::vec3 position, glm::quat rotation,
                                           int group = 0);

    static Player LocalPlayer();
    static void SetNickName(const std::string& nickname);
    static std::string NickNameOf(int actor);

    static void AddCallbackTarget(IRoomCallbacks* target);
    static void RemoveCallbackTarget(IRoomCallbacks* target);

    // The protocol client underneath (tests and benchmarks).
    static RoomClient& Client();
};

}  // namespace rooms
