/*
 * Turns room requests into lists of messages with their receivers, updating two linked tables.
 * members_ maps a connection to its nickname, room name and actor number, while rooms_ maps actors
 * back to connections and holds the views; Join and RemoveFromRoom change both sides together.
 * Changes reach the rest of a room through Relay, and the stored spawn messages and states let
 * Join describe the room to a newcomer.
 */
#include "services/rooms/room_registry.h"

#include "services/rooms/protocol.h"

namespace rooms {

std::vector<Outgoing> RoomRegistry::Refuse(ConnectionId who, const std::string& reason) {
    return {{{who}, {{"op", "error"}, {"reason", reason}}}};
}

// The pointer survives other rooms being added, since unordered_map does not move its elements,
// but dangles once RemoveFromRoom erases the room.
RoomRegistry::Room* RoomRegistry::RoomOf(const Member& m) {
    if (m.room.empty()) return nullptr;
    auto it = rooms_.find(m.room);
    return it == rooms_.end() ? nullptr : &it->second;
}

void RoomRegistry::Relay(const Room& room, ConnectionId except, const Json& message, std::vector<Outgoing>& out) const {
    Outgoing relay{{}, message};
    for (const auto& [actor, connection] : room.actors)
        if (connection != except) relay.to.push_back(connection);
    if (!relay.to.empty()) out.push_back(std::move(relay));
}

std::vector<Outgoing> RoomRegistry::Connect(ConnectionId who) {
    members_[who];
    return {{{who}, {{"op", "master"}}}};
}

std::vector<Outgoing> RoomRegistry::Join(ConnectionId who, const std::string& name, int maxPlayers,
                                         const std::string& nickname) {
    Member& m = members_[who];
    auto failed = [&](const char* reason) {
        return std::vector<Outgoing>{{{who}, {{"op", "joinFailed"}, {"room", name}, {"reason", reason}}}};
    };
    if (!m.room.empty()) return failed("in a room");
    if (name.empty() || name.size() > kMaxNameBytes || maxPlayers < 1 || maxPlayers > kMaxPlayersLimit)
        return failed("bad request");
    // A room created here has no actors and space for at least one, so the two checks below cannot
    // refuse the join and leave an empty room behind.
    auto [it, created] = rooms_.try_emplace(name);
    Room& room = it->second;
    if (created) room.maxPlayers = maxPlayers;
    if (static_cast<int>(room.actors.size()) >= room.maxPlayers) return failed("full");
    // Keeps view ids within int: the limit is 2147483647 / 1000 = 2147483, so the last actor is
    // 2147482 and its ids end at 2147482999. Numbers are not reused while the room lives.
    if (room.nextActor >= INT32_MAX / kViewsPerActor) return failed("full");

    m.nickname = nickname;
    m.room = name;
    m.actor = room.nextActor++;
    std::vector<Outgoing> out;
    // The others hear of the newcomer first; it is added to actors next, so the list in its own
    // answer includes it.
    Relay(room, who, {{"op", "actorJoined"}, {"actor", m.actor}, {"nickname", m.nickname}}, out);
    room.actors[m.actor] = who;

    Json actors = Json::array();
    for (const auto& [actor, connection] : room.actors)
        actors.push_back({{"actor", actor}, {"nickname", members_[connection].nickname}});
    Json views = Json::array();
    for (const auto& [id, view] : room.views) {
        Json spawn = view.spawn;
        if (!view.state.is_null()) spawn["state"] = view.state;
        views.push_back(std::move(spawn));
    }
    out.push_back({{who},
                   {{"op", "joined"}, {"room", name}, {"actor", m.actor}, {"maxPlayers", room.maxPlayers},
                    {"actors", std::move(actors)}, {"views", std::move(views)}}});
    return out;
}

std::vector<Outgoing> RoomRegistry::SetNickname(ConnectionId who, const std::string& nickname) {
    Member& m = members_[who];
    m.nickname = nickname;
    std::vector<Outgoing> out;
    // Outside a room the name is stored without a message, and a later Join replaces it with the
    // nickname in its own request.
    if (Room* room = RoomOf(m)) Relay(*room, who, {{"op", "nickname"}, {"actor", m.actor}, {"nickname", nickname}}, out);
    return out;
}

std::vector<Outgoing> RoomRegistry::Instantiate(ConnectionId who, int view, const std::string& templateName,
                                                const Json& position, const Json& rotation) {
    Member& m = members_[who];
    Room* room = RoomOf(m);
    if (!room) return Refuse(who, "not in a room");
    // Integer division gives the owner: actor 3 may use 3001 to 3999, as 3001 / 1000 = 3, while
    // 3000 leaves remainder 0 and is refused.
    if (view / kViewsPerActor != m.actor || view % kViewsPerActor == 0) return Refuse(who, "view id of another actor");
    if (room->views.count(view)) return Refuse(who, "view id in use");
    if (templateName.empty() || templateName.size() > kMaxNameBytes) return Refuse(who, "bad template name");
    Json spawn = {{"op", "instantiate"}, {"actor", m.actor},       {"view", view},
                  {"template", templateName}, {"position", position}, {"rotation", rotation}};
    room->views[view] = {m.actor, spawn, nullptr};
    std::vector<Outgoing> out;
    Relay(*room, who, spawn, out);
    return out;
}

std::vector<Outgoing> RoomRegistry::State(ConnectionId who, int view, const Json& state) {
    Member& m = members_[who];
    Room* room = RoomOf(m);
    if (!room) return {};
    auto it = room->views.find(view);
    if (it == room->views.end() || it->second.owner != m.actor) {  // only the owner moves a view
        // The sender gets no error for this; RoomServer::OnMessage notices the refusal by
        // comparing this counter before and after.
        ++refusedStates_;
        return {};
    }
    it->second.state = state;
    std::vector<Outgoing> out;
    Relay(*room, who, {{"op", "state"}, {"actor", m.actor}, {"view", view}, {"state", state}}, out);
    return out;
}

std::vector<Outgoing> RoomRegistry::Event(ConnectionId who, int code, const Json& data) {
    Member& m = members_[who];
    Room* room = RoomOf(m);
    if (!room) return Refuse(who, "not in a room");
    std::vector<Outgoing> out;
    Relay(*room, who, {{"op", "event"}, {"actor", m.actor}, {"code", code}, {"data", data}}, out);
    return out;
}

void RoomRegistry::RemoveFromRoom(ConnectionId who, std::vector<Outgoing>& out) {
    auto mit = members_.find(who);
    if (mit == members_.end()) return;
    Member& m = mit->second;
    Room* room = RoomOf(m);
    if (!room) return;
    room->actors.erase(m.actor);
    std::erase_if(room->views, [&](const auto& entry) { return entry.second.owner == m.actor; });
    Relay(*room, who, {{"op", "actorLeft"}, {"actor", m.actor}}, out);
    // m.room is the key here and m.actor was needed above, so both are reset last; room must not
    // be used after this erase.
    if (room->actors.empty()) rooms_.erase(m.room);
    m.room.clear();
    m.actor = 0;
}

std::vector<Outgoing> RoomRegistry::Leave(ConnectionId who) {
    Member& m = members_[who];
    if (m.room.empty()) return Refuse(who, "not in a room");
    std::vector<Outgoing> out;
    RemoveFromRoom(who, out);
    out.push_back({{who}, {{"op", "left"}}});
    return out;
}

std::vector<Outgoing> RoomRegistry::Disconnect(ConnectionId who) {
    std::vector<Outgoing> out;
    RemoveFromRoom(who, out);
    // Comes after RemoveFromRoom, which needs this record, and so Join's nickname lookup does not
    // meet an actor without one.
    members_.erase(who);
    return out;
}

}  // namespace rooms
