/*
 * Connects WebSocket traffic to the room registry. A text arrives in OnMessage, is parsed, and
 * goes to Dispatch, which checks field types and calls the registry method for its op; SendAll
 * then sends the returned messages. Opening and closing a connection take the same way out, with
 * the socket's connection ids used as the registry's keys.
 */
#include "services/rooms/standin.h"

#include "services/rooms/protocol.h"

namespace rooms {

namespace {

// A field of the wanted type, or nullptr.
const Json* Get(const Json& message, const char* key, Json::value_t type) {
    auto it = message.find(key);
    if (it == message.end()) return nullptr;
    // The parser stores non-negative integers as number_unsigned, so comparing types directly
    // would reject a view such as 3001.
    if (type == Json::value_t::number_integer) return it->is_number_integer() ? &*it : nullptr;
    return it->type() == type ? &*it : nullptr;
}

bool Numbers(const Json* list, size_t count) {
    if (!list || !list->is_array() || list->size() != count) return false;
    for (const Json& n : *list)
        if (!n.is_number()) return false;
    return true;
}

std::vector<Outgoing> Refused(ConnectionId who, const std::string& reason) {
    return {{{who}, {{"op", "error"}, {"reason", reason}}}};
}

}  // namespace

RoomServer::RoomServer() = default;

// Stops the socket while registry_ still exists, because the callbacks reach it through this, and
// socket_, declared first, is destroyed after it.
RoomServer::~RoomServer() { Stop(); }

bool RoomServer::Start(const std::string& host, int port, std::string& error) {
    // Checked before the cast to uint16_t, which would turn 65536 into 0, the request for a free
    // port.
    if (port < 0 || port > 65535) {
        error = "room server: no such port " + std::to_string(port);
        return false;
    }
    host_ = host;
    return socket_.Start(
        host, static_cast<uint16_t>(port),
        {.onOpen =
             [this](ConnectionId who) {
                 ++connections_;
                 SendAll(registry_.Connect(who));
             },
         .onMessage = [this](ConnectionId who, const std::string& text) { OnMessage(who, text); },
         .onClose = [this](ConnectionId who) { SendAll(registry_.Disconnect(who)); }},
        error);
}

void RoomServer::Stop() { socket_.Stop(); }

std::string RoomServer::Url() const { return "ws://" + host_ + ":" + std::to_string(port()) + kRoomsPath; }

void RoomServer::SendAll(const std::vector<Outgoing>& out) {
    for (const Outgoing& o : out) {
        // Serialized once per message, however many connections receive it.
        std::string text = o.message.dump();
        for (ConnectionId to : o.to) socket_.Send(to, text);
    }
}

void RoomServer::OnMessage(ConnectionId who, const std::string& text) {
    ++received_;
    // With exceptions off, bad text gives a discarded value, which is not an object and so is
    // refused below.
    Json message = Json::parse(text, nullptr, false);
    uint64_t refusedStates = registry_.refusedStates();
    std::vector<Outgoing> out = message.is_object() ? Dispatch(who, message) : Refused(who, "not a JSON object");
    bool refusal = out.size() == 1 && out[0].message.value("op", "") == "error";
    if (refusal || registry_.refusedStates() != refusedStates) ++refused_;
    SendAll(out);
}

std::vector<Outgoing> RoomServer::Dispatch(ConnectionId who, const Json& m) {
    using T = Json::value_t;
    const Json* op = Get(m, "op", T::string);
    if (!op) return Refused(who, "no op");
    const std::string& kind = op->get_ref<const std::string&>();
    auto text = [&](const char* key) -> std::string {
        const Json* v = Get(m, key, T::string);
        return v ? v->get<std::string>() : std::string();
    };
    if (kind == "join") {
        const Json* room = Get(m, "room", T::string);
        const Json* max = Get(m, "maxPlayers", T::number_integer);
        // An empty name and 0 players fail Join's checks, so the client gets joinFailed instead of
        // error.
        if (!room || !max) return registry_.Join(who, "", 0, "");
        // Too large a limit becomes 0, which Join refuses, before narrowing to int could turn
        // 4294967306 into 10.
        return registry_.Join(who, room->get<std::string>(), max->get<int64_t>() > kMaxPlayersLimit ? 0 : max->get<int>(),
                              text("nickname"));
    }
    if (kind == "nickname") return registry_.SetNickname(who, text("nickname"));
    if (kind == "instantiate") {
        const Json* view = Get(m, "view", T::number_integer);
        // m is const, and operator[] on a const object needs the key to exist, hence contains
        // first.
        const Json* position = m.contains("position") ? &m["position"] : nullptr;
        const Json* rotation = m.contains("rotation") ? &m["rotation"] : nullptr;
        if (!view || !Numbers(position, 3) || !Numbers(rotation, 4)) return Refused(who, "bad instantiate");
        return registry_.Instantiate(who, view->get<int>(), text("template"), *position, *rotation);
    }
    if (kind == "state") {
        const Json* view = Get(m, "view", T::number_integer);
        // Requiring an object keeps null free to mean no state yet in the registry's View.
        const Json* state = Get(m, "state", T::object);
        if (!view || !state) return Refused(who, "bad state");
        return registry_.State(who, view->get<int>(), *state);
    }
    if (kind == "event") {
        const Json* code = Get(m, "code", T::number_integer);
        if (!code) return Refused(who, "bad event");
        // A missing data field is relayed as null.
        return registry_.Event(who, code->get<int>(), m.value("data", Json()));
    }
    if (kind == "leave") return registry_.Leave(who);
    return Refused(who, "unknown op");
}

std::unique_ptr<services::StandIn> MakeRoomsStandIn(const services::StandInContext& context, std::string& error) {
    auto server = std::make_unique<RoomServer>();
    if (!server->Start(context.host, context.port, error)) return nullptr;
    return server;
}

}  // namespace rooms
