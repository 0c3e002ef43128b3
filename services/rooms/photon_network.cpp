/*
 * Ties one RoomClient to game objects: objects made here are announced to the room, and views
 * announced by others are built from registered templates. The PhotonNetwork calls go through one
 * Network, which holds the client, the templates, the views by id and the callback targets.
 * Messages come in through the handlers set in Fresh, which build, update or remove objects and
 * pass room events to the targets. The states of own views go out from SendStates, a frame hook. A
 * template must be registered before Instantiate can use it or another client's object can be
 * built from it.
 */
#include "services/rooms/photon_network.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/data/resources.h"
#include "engine/data/templates.h"
#include "engine/world/transform3d.h"
#include "services/rooms/photon_view.h"

namespace rooms {

namespace {

using engine::Debug::LogError;

// trio-server's room server, when nothing else was set.
constexpr const char* kDefaultUrl = "ws://127.0.0.1:8703/rooms";

struct Network {
    std::unique_ptr<RoomClient> client;
    std::string url;
    std::map<std::string, std::string> templates;  // network name -> resource path
    std::map<int, engine::Ref<PhotonView>> views;
    std::map<int, Json> lastSent;
    std::vector<IRoomCallbacks*> targets;
    float sinceSend = 0;

    Network() { Fresh(); }

    // Replaces the client and wires its handlers again, since a new client starts with none. They
    // capture this, which stays valid because N() never frees the Network.
    void Fresh() {
        client = std::make_unique<RoomClient>();
        RoomClient::Events& e = client->events;
        e.onConnectedToMaster = [this] { Tell([](IRoomCallbacks& t) { t.OnConnectedToMaster(); }); };
        e.onDisconnected = [this](const std::string& cause) {
            // The views go before the targets are told, so a callback finds none of the ended room
            // still registered.
            RemoveViews([](const PhotonView&) { return true; });
            Tell([&](IRoomCallbacks& t) { t.OnDisconnected(cause); });
        };
        e.onJoined = [this] { Tell([](IRoomCallbacks& t) { t.OnJoinedRoom(); }); };
        e.onJoinFailed = [this](const std::string& reason) { Tell([&](IRoomCallbacks& t) { t.OnJoinRoomFailed(reason); }); };
        e.onLeft = [this] {
            RemoveViews([](const PhotonView&) { return true; });
            Tell([](IRoomCallbacks& t) { t.OnLeftRoom(); });
        };
        e.onActorJoined = [this](const Actor& a) {
            Tell([&](IRoomCallbacks& t) { t.OnPlayerEnteredRoom({a.number, a.nickname, false}); });
        };
        e.onActorLeft = [this](const Actor& a) {
            RemoveViews([&](const PhotonView& v) { return v.OwnerActorNr == a.number; });
            Tell([&](IRoomCallbacks& t) { t.OnPlayerLeftRoom({a.number, a.nickname, false}); });
        };
        e.onInstantiate = [this](const Spawn& s) { SpawnRemote(s); };
        e.onState = [this](int view, int actor, const Json& state) {
            auto it = views.find(view);
            // State counts only from the actor that owns the view; unknown ids and views whose
            // object is gone are ignored.
            if (it == views.end() || !it->second || it->second->OwnerActorNr != actor) return;
            it->second->ApplyState(state);
        };
        e.onRefused = [](const std::string& reason) { LogError("rooms: the room server refused a request: " + reason); };
    }

    // Drops the registrations without destroying the objects. Templates and targets must be
    // registered again afterwards, and ServerUrl falls back to the default until a new url is set.
    void Reset() {
        views.clear();
        lastSent.clear();
        targets.clear();
        templates.clear();
        url.clear();
        sinceSend = 0;
        Fresh();
    }

    // Calls every target still registered; a throwing one is logged and the others still run.
    template <class F>
    void Tell(F call) {
        // A callback may add or remove targets, which would break iteration over the live list, so
        // a copy is walked. One removed meanwhile is skipped; one added meanwhile waits for the
        // next event.
        auto snapshot = targets;
        for (IRoomCallbacks* t : snapshot) {
            if (std::find(targets.begin(), targets.end(), t) == targets.end()) continue;
            try {
                call(*t);
            } catch (const std::exception& ex) {
                LogError(std::string("rooms: a room callback threw: ") + ex.what());
            }
        }
    }

    // Entries whose object has already been destroyed are dropped whatever the predicate says, and
    // are not passed to it.
    template <class P>
    void RemoveViews(P which) {
        for (auto it = views.begin(); it != views.end();) {
            PhotonView* v = it->second.get();
            if (v && !which(*v)) {
                ++it;
                continue;
            }
            if (v) engine::Destroy(v->gameObject());
            lastSent.erase(it->first);
            it = views.erase(it);
        }
    }

    engine::GameObject* Create(const std::string& path, int owner, int viewId, glm::vec3 position, glm::quat rotation,
                               const Json& state) {
        auto tree = engine::Resources::LoadJson(path);
        if (!tree || !tree->is_object()) {
            LogError("rooms: cannot read the template " + path);
            return nullptr;
        }
        (*tree)["active"] = false;  // wakes only once it knows who owns it
        engine::TemplateResult made = engine::Templates::TryInstantiateJson(*tree, path);
        if (!made.object) {
            LogError("rooms: " + made.error);
            return nullptr;
        }
        engine::GameObject* object = made.object;
        auto* view = object->GetComponent<PhotonView>();
        if (!view) {
            LogError("rooms: the template " + path + " has no PhotonView on its root");
            engine::DestroyImmediate(object);
            return nullptr;
        }
        engine::world::Transform3D t(object->transform());
        t.SetPosition(position);
        t.SetRotation(rotation);
        // Id, owner and the views entry are set while the object is inactive, so code that runs on
        // waking can already ask whose view it is. The state follows the activation.
        view->ViewID = viewId;
        view->OwnerActorNr = owner;
        views[viewId] = view;
        object->SetActive(true);
        if (!state.is_null()) view->ApplyState(state);
        return object;
    }

    void SpawnRemote(const Spawn& s) {
        auto it = templates.find(s.templateName);
        if (it == templates.end()) {
            LogError("rooms: actor " + std::to_string(s.owner) + " made an object of an unknown template; not built");
            return;
        }
        // A view id already known keeps its object; a repeated announcement builds no second one.
        if (views.count(s.view)) return;
        Create(it->second, s.owner, s.view, s.position, s.rotation, s.state);
    }

    void SendStates() {
        if (!client->InRoom()) return;
        sinceSend += engine::Time::unscaledDeltaTime;
        // A rate of 0 or less turns sending off and also guards the division. At 10 the gap is 0.1
        // s; with 0.03 s frames the sum passes it at 0.12 s, and the excess is dropped rather than
        // carried over.
        int rate = PhotonNetwork::SerializationRate;
        if (rate <= 0 || sinceSend < 1.f / rate) return;
        sinceSend = 0;
        // Clears entries whose object is gone, so the loop below can use ref.get() without a null
        // check.
        std::erase_if(views, [this](const auto& entry) {
            if (entry.second) return false;
            lastSent.erase(entry.first);
            return true;
        });
        for (auto& [id, ref] : views) {
            PhotonView* view = ref.get();
            if (!view->IsMine()) continue;
            Json state = view->CollectState();
            // A view's first non-empty state goes out because lastSent[id] starts as null JSON and
            // so differs. An empty state is skipped before that lookup and creates no entry.
            if (state.empty() || lastSent[id] == state) continue;
            client->SendState(id, state);
            lastSent[id] = std::move(state);
        }
    }
};

Network& N() {
    // Never destroyed: network objects reach it from their destructors, also at exit.
    static Network* network = [] {
        auto* n = new Network();
        engine::Runtime::Get().AddFrameHook(engine::FrameStage::PostLateUpdate, [n] { n->SendStates(); });
        engine::Runtime::Get().AddResetHook([n] { n->Reset(); });
        return n;
    }();
    return *network;
}

}  // namespace

void PhotonNetwork::SetServerUrl(std::string url) { N().url = std::move(url); }

std::string PhotonNetwork::ServerUrl() { return N().url.empty() ? kDefaultUrl : N().url; }

void PhotonNetwork::ConnectUsingSettings() { N().client->Connect(ServerUrl()); }

void PhotonNetwork::Disconnect() { N().client->Disconnect(); }

bool PhotonNetwork::IsConnected() { return N().client->IsConnected(); }

bool PhotonNetwork::IsConnectedAndReady() { return N().client->IsConnectedAndReady(); }

bool PhotonNetwork::InRoom() { return N().client->InRoom(); }

bool PhotonNetwork::JoinOrCreateRoom(const std::string& room, int maxPlayers) {
    return N().client->JoinOrCreateRoom(room, maxPlayers);
}

bool PhotonNetwork::LeaveRoom(bool /*becomeInactive*/) { return N().client->LeaveRoom(); }

std::optional<std::string> PhotonNetwork::RegisterTemplate(const std::string& resourcePath) {
    auto tree = engine::Resources::LoadJson(resourcePath);
    if (!tree || !tree->is_object() || !(*tree)["name"].is_string()) {
        LogError("rooms: the template " + resourcePath + " cannot be read or has no name");
        return std::nullopt;
    }
    std::string name = (*tree)["name"].get<std::string>();
    // Registering the same name again replaces the path. Clients exchange only the name, so each
    // needs it registered on its own side.
    N().templates[name] = resourcePath;
    return name;
}

bool PhotonNetwork::IsRegistered(const std::string& templateName) { return N().templates.count(templateName) > 0; }

engine::GameObject* PhotonNetwork::Instantiate(const std::string& templateName, glm::vec3 position, glm::quat rotation,
                                               int /*group*/) {
    Network& n = N();
    auto it = n.templates.find(templateName);
    if (it == n.templates.end()) {
        LogError("rooms: no template named '" + templateName + "' is registered");
        return nullptr;
    }
    if (!n.client->InRoom()) {
        LogError("rooms: objects are made on the network only in a room");
        return nullptr;
    }
    int view = n.client->Instantiate(templateName, position, rotation);
    if (!view) {
        LogError("rooms: no view id left for a new object");
        return nullptr;
    }
    // The client call above only announces the object to the room, so the local one is built here,
    // with no state to apply yet.
    return n.Create(it->second, n.client->localActor(), view, position, rotation, nullptr);
}

Player PhotonNetwork::LocalPlayer() {
    RoomClient& c = *N().client;
    return {c.localActor(), c.nickname(), true};
}

void PhotonNetwork::SetNickName(const std::string& nickname) { N().client->SetNickname(nickname); }

std::string PhotonNetwork::NickNameOf(int actor) {
    RoomClient& c = *N().client;
    // Outside a room the local actor number is 0, so 0 means this client; an unknown actor gives
    // an empty name.
    return actor == 0 || actor == c.localActor() ? c.nickname() : c.NicknameOf(actor);
}

// Adding a target twice keeps one entry, so it hears an event once. The pointer is not owned: it
// must be removed before the target is destroyed.
void PhotonNetwork::AddCallbackTarget(IRoomCallbacks* target) {
    auto& targets = N().targets;
    if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
}

void PhotonNetwork::RemoveCallbackTarget(IRoomCallbacks* target) { std::erase(N().targets, target); }

// The reference is good until the reset hook runs, because Fresh then replaces the client.
RoomClient& PhotonNetwork::Client() { return *N().client; }

}  // namespace rooms
