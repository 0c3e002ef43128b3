/*
 * Keeps a local picture of one room in step with JSON messages over a WebSocket. Calls such as
 * JoinOrCreateRoom and LeaveRoom check the current state, send an op and return at once;
 * membership changes when OnMessage reads the server's reply. After Connect, a master op must
 * arrive before a join is accepted, and a nonzero actor_ is what counts as being in a room. State
 * is updated before the matching handler runs, so a handler can query the client or send the next
 * request.
 */
#include "services/rooms/client.h"

#include "engine/core/log.h"
#include "services/rooms/protocol.h"

namespace rooms {

namespace {

// Handlers are optional: calling an empty std::function would throw, so an unset one is skipped.
template <class F, class... A>
void Raise(const F& handler, A&&... args) {
    if (handler) handler(std::forward<A>(args)...);
}

// A value that is not a JSON integer reads as 0, so 2.0 or "2" counts as missing; checks for an
// absent actor or view test for 0.
int IntOf(const Json& m, const char* key) {
    auto it = m.find(key);
    return it != m.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::string TextOf(const Json& m, const char* key) {
    auto it = m.find(key);
    return it != m.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns false when a needed part is missing or malformed; s may then be half filled and must not
// be used.
bool ReadSpawn(const Json& m, Spawn& s) {
    const Json* p = m.contains("position") ? &m["position"] : nullptr;
    const Json* r = m.contains("rotation") ? &m["rotation"] : nullptr;
    auto numbers = [](const Json* list, size_t n) {
        if (!list || !list->is_array() || list->size() != n) return false;
        for (const Json& v : *list)
            if (!v.is_number()) return false;
        return true;
    };
    s.view = IntOf(m, "view");
    s.owner = IntOf(m, "actor");
    s.templateName = TextOf(m, "template");
    if (!s.view || !s.owner || s.templateName.empty() || !numbers(p, 3) || !numbers(r, 4)) return false;
    s.position = {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()};
    // The message lists x, y, z, w while the glm constructor takes w first, so [0, 0, 0, 1]
    // becomes the identity. A length near zero gives no usable direction to normalize and is
    // refused.
    s.rotation = glm::quat((*r)[3].get<float>(), (*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>());
    if (glm::length(s.rotation) < 1e-6f) return false;
    s.rotation = glm::normalize(s.rotation);
    s.state = m.value("state", Json());
    return true;
}

}  // namespace

void RoomClient::Connect(const std::string& url) {
    ready_ = false;
    joining_ = leaving_ = false;
    ResetRoom();
    socket_.Connect(url, {.onOpen = nullptr,
                          .onMessage = [this](const std::string& text) { OnMessage(text); },
                          .onClose = [this](const std::string& reason) {
                              // A lost connection is not a left room: only onDisconnected says it.
                              ready_ = false;
                              joining_ = leaving_ = false;
                              ResetRoom();
                              Raise(events.onDisconnected, reason);
                          }});
}

void RoomClient::Disconnect() { socket_.Close(); }

void RoomClient::ResetRoom() {
    room_.clear();
    actor_ = 0;
    maxPlayers_ = 0;
    // View numbering restarts only together with losing the room, so ids are not handed out twice
    // during one stay.
    nextView_ = 1;
    actors_.clear();
}

void RoomClient::Send(const Json& message) { socket_.Send(message.dump()); }

bool RoomClient::JoinOrCreateRoom(const std::string& room, int maxPlayers) {
    if (!IsConnectedAndReady() || InRoom() || joining_) return false;
    joining_ = true;
    Send({{"op", "join"}, {"room", room}, {"maxPlayers", maxPlayers}, {"nickname", nickname_}});
    return true;
}

// The room stays current until the server answers left; leaving_ blocks a second request in
// between.
bool RoomClient::LeaveRoom() {
    if (!InRoom() || leaving_) return false;
    leaving_ = true;
    Send({{"op", "leave"}});
    return true;
}

// Works without a connection too: the name is stored and goes out with the next join.
void RoomClient::SetNickname(const std::string& nickname) {
    nickname_ = nickname;
    if (InRoom()) actors_[actor_].nickname = nickname;
    if (IsConnected()) Send({{"op", "nickname"}, {"nickname", nickname}});
}

int RoomClient::Instantiate(const std::string& templateName, glm::vec3 position, glm::quat rotation) {
    if (!InRoom() || nextView_ >= kViewsPerActor) return 0;
    // Each actor numbers its views in its own block: actor 3's first view is 3 * kViewsPerActor +
    // 1. The check above keeps the offset below kViewsPerActor, so it cannot run into actor 4's
    // block.
    int view = actor_ * kViewsPerActor + nextView_++;
    Send({{"op", "instantiate"},
          {"view", view},
          {"template", templateName},
          {"position", {position.x, position.y, position.z}},
          {"rotation", {rotation.x, rotation.y, rotation.z, rotation.w}}});
    return view;
}

void RoomClient::SendState(int view, const Json& state) {
    if (InRoom()) Send({{"op", "state"}, {"view", view}, {"state", state}});
}

void RoomClient::RaiseEvent(int code, const Json& data) {
    if (InRoom()) Send({{"op", "event"}, {"code", code}, {"data", data}});
}

std::string RoomClient::NicknameOf(int actor) const {
    auto it = actors_.find(actor);
    return it == actors_.end() ? std::string() : it->second.nickname;
}

void RoomClient::OnJoined(const Json& m) {
    joining_ = false;
    room_ = TextOf(m, "room");
    actor_ = IntOf(m, "actor");
    maxPlayers_ = IntOf(m, "maxPlayers");
    actors_.clear();
    if (auto it = m.find("actors"); it != m.end() && it->is_array())
        for (const Json& a : *it)
            if (a.is_object() && IntOf(a, "actor")) actors_[IntOf(a, "actor")] = {IntOf(a, "actor"), TextOf(a, "nickname")};
    // Views already in the room are reported before onJoined, with room_ and actors_ filled in; a
    // malformed view is dropped without failing the join.
    if (auto it = m.find("views"); it != m.end() && it->is_array())
        for (const Json& v : *it) {
            Spawn spawn;
            if (v.is_object() && ReadSpawn(v, spawn)) Raise(events.onInstantiate, spawn);
        }
    Raise(events.onJoined);
}

void RoomClient::OnMessage(const std::string& text) {
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and
    // ends at the warning.
    Json m = Json::parse(text, nullptr, false);
    if (!m.is_object()) {
        engine::Debug::LogWarning("rooms: a message from the server is not a JSON object");
        return;
    }
    std::string op = TextOf(m, "op");
    if (op == "master") {
        ready_ = true;
        Raise(events.onConnectedToMaster);
    } else if (op == "joined") {
        OnJoined(m);
    } else if (op == "joinFailed") {
        // Cleared before the handler runs, so the handler can ask to join again straight away.
        joining_ = false;
        Raise(events.onJoinFailed, TextOf(m, "reason"));
    } else if (op == "left") {
        leaving_ = false;
        ResetRoom();
        Raise(events.onLeft);
    } else if (!InRoom()) {
        // Outside a room, messages about actors, views and events are dropped, for instance late
        // ones arriving after left; a refusal is still reported.
        if (op == "error") Raise(events.onRefused, TextOf(m, "reason"));
    } else if (op == "actorJoined") {
        Actor a{IntOf(m, "actor"), TextOf(m, "nickname")};
        if (!a.number) return;
        actors_[a.number] = a;
        Raise(events.onActorJoined, a);
    } else if (op == "actorLeft") {
        auto it = actors_.find(IntOf(m, "actor"));
        if (it == actors_.end()) return;
        // Copied because erase destroys the entry; the handler runs with the actor already gone
        // from actors_.
        Actor gone = it->second;
        actors_.erase(it);
        Raise(events.onActorLeft, gone);
    } else if (op == "nickname") {
        auto it = actors_.find(IntOf(m, "actor"));
        if (it == actors_.end()) return;
        it->second.nickname = TextOf(m, "nickname");
        Raise(events.onNickname, it->second);
    } else if (op == "instantiate") {
        Spawn spawn;
        if (ReadSpawn(m, spawn)) Raise(events.onInstantiate, spawn);
    } else if (op == "state") {
        auto it = m.find("state");
        if (it != m.end() && it->is_object() && IntOf(m, "view")) Raise(events.onState, IntOf(m, "view"), IntOf(m, "actor"), *it);
    } else if (op == "event") {
        Raise(events.onEvent, IntOf(m, "actor"), IntOf(m, "code"), m.value("data", Json()));
    } else if (op == "error") {
        Raise(events.onRefused, TextOf(m, "reason"));
    }
}

}  // namespace rooms
