// The rooms of the room server and who is in them: actors with nicknames, and the network views each
// actor created, with their last state for players who join later. It answers each request with the
// messages to send and to whom; it knows nothing of sockets. Used on the server's thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace rooms {

using Json = nlohmann::json;
using ConnectionId = uint64_t;

// One message for one or more connections.
struct Outgoing {
    std::vector<ConnectionId> to;
    Json message;
};

class RoomRegistry {
public:
    // Every request returns what to send; a refused request yields one "error" (or "joinFailed")
    // message to the sender and changes nothing.
    std::vector<Outgoing> Connect(ConnectionId who);
    std::vector<Outgoing> Join(ConnectionId who, const std::string& room, int maxPlayers, const std::string& nickname);
    std::vector<Outgoing> SetNickname(ConnectionId who, const std::string& nickname);
    std::vector<Outgoing> Instantiate(ConnectionId who, int view, const std::string& templateName, const Json& position,
                                      const Json& rotation);
    std::vector<Outgoing> State(ConnectionId who, int view, const Json& state);
    std::vector<Outgoing> Event(ConnectionId who, int code, const Json& data);
    std::vector<Outgoing> Leave(ConnectionId who);
    // A dropped connection: leaves its room without an answer.
    std::vector<Outgoing> Disconnect(ConnectionId who);

    size_t RoomCount() const { return rooms_.size(); }
    // State messages dropped because the sender does not own the view.
    uint64_t refusedStates() const { return refusedStates_; }

private:
    struct View {
        int owner = 0;
        Json spawn;  // the instantiate message as relayed
        Json state;  // the last state, or null
    };
    struct Room {
        int maxPlayers = 0;
        int nextActor = 1;
        std::map<int, ConnectionId> actors;
        std::map<int, View> views;
    };
    struct Member {
        std::string nickname;
        std::string room;  // empty when not in a room
        int actor = 0;
    };

    static std::vector<Outgoing> Refuse(ConnectionId who, const std::string& reason);
    Room* RoomOf(const Member& m);
    // The message to everyone in the room but `except`.
    void Relay(const Room& room, ConnectionId except, const Json& message, std::vector<Outgoing>& out) const;
    void RemoveFromRoom(ConnectionId who, std::vector<Outgoing>& out);

    std::unordered_map<ConnectionId, Member> members_;
    std::unordered_map<std::string, Room> rooms_;
    uint64_t refusedStates_ = 0;
};

}  // namespace rooms
