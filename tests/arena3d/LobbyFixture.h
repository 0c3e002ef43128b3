// The lobby scene against a room server on a loopback port, with a signed-in Web3 user, other players
// as raw room clients, and a headless display for pictures. RoomPlayers serves fixtures of other
// screens that walk into the lobby.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "accounts/AppManager.h"
#include "arena3d/lobby/GameManager.h"
#include "arena3d/lobby/PhotonPlayerController.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "engine/core/runtime.h"
#include "engine/device/application.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "engine/testing/pump.h"
#include "engine/world/camera.h"
#include "engine/world/transform3d.h"
#include "services/rooms/client.h"
#include "services/rooms/photon_network.h"
#include "services/rooms/standin.h"

namespace lobby_test {

using engine::GameObject;
using engine::Vector2;
using engine::world::Transform3D;
using Web3MultiplayerRPG::GameManager;

inline constexpr const char* kAnnAddress = "0x3f5ce5fbfe3e9af3971dd833d26ba9b5c936f0be";

// The room server on a loopback port, and other players in Room 1 as raw room clients.
class RoomPlayers {
public:
    explicit RoomPlayers(engine::testing::Harness& h) : h_(h) {
        std::string error;
        EXPECT_TRUE(server.Start("127.0.0.1", 0, error)) << error;
        rooms::PhotonNetwork::SetServerUrl(server.Url());
    }

    // Another player, on another machine, in Room 1.
    struct Peer {
        rooms::RoomClient client;
        bool ready = false, joined = false;
        std::string failed;
        int view = 0;
    };
    Peer& OtherPlayer(const std::string& nickname) {
        peers.push_back(std::make_unique<Peer>());
        Peer& p = *peers.back();
        p.client.events.onConnectedToMaster = [&p] { p.ready = true; };
        p.client.events.onJoined = [&p] { p.joined = true; };
        p.client.events.onJoinFailed = [&p](const std::string& r) { p.failed = r; };
        p.client.SetNickname(nickname);
        p.client.Connect(server.Url());
        EXPECT_TRUE(Until([&] { return p.ready; }));
        p.client.JoinOrCreateRoom(GameManager::kRoomName, GameManager::kMaxPlayers);
        EXPECT_TRUE(Until([&] { return p.joined || !p.failed.empty(); }));
        return p;
    }
    // The other player's avatar, standing at `at` and facing the camera.
    GameObject* OtherAvatar(Peer& p, glm::vec3 at, float yaw = 180) {
        glm::quat facing = engine::world::Euler(0, yaw, 0);
        p.view = p.client.Instantiate("AvatarRed", at, facing);
        p.client.SendState(p.view, {{"t", {{"p", {at.x, at.y, at.z}}, {"r", {facing.x, facing.y, facing.z, facing.w}}}}});
        GameObject* avatar = nullptr;
        EXPECT_TRUE(Until([&] {
            for (auto* v : engine::FindObjectsOfType<rooms::PhotonView>())
                if (v->ViewID == p.view) avatar = v->gameObject();
            return avatar != nullptr;
        }));
        h_.Step(30);
        return avatar;
    }

    static GameManager* manager() { return engine::FindObjectOfType<GameManager>(); }
    // Loads the lobby and waits until the own avatar stands in the room.
    GameObject* EnterLobby() {
        engine::SceneManager::LoadScene("Lobby");
        EXPECT_TRUE(Until([&] { return manager() && manager()->_newPlayer; }));
        h_.Step(30);  // settle on the ground
        return manager() ? manager()->_newPlayer.get() : nullptr;
    }
    static Vector2 ScreenOfBody(GameObject* avatar) {
        return arena3d_test::ScreenPointOf(Transform3D(avatar->transform()).position() + glm::vec3(0, 1.0f, 0));
    }

    rooms::RoomServer server;
    std::vector<std::unique_ptr<Peer>> peers;

private:
    bool Until(const std::function<bool()>& done) { return engine::testing::PumpUntil(h_, done, 30); }

    engine::testing::Harness& h_;
};

class LobbyTest : public arena3d_test::SceneTest, public RoomPlayers {
protected:
    LobbyTest() : RoomPlayers(h) { EXPECT_TRUE(engine::SceneManager::LoadBuildList()); }
    ~LobbyTest() override {
        engine::Runtime::Get().Reset();
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    }

    bool StepUntil(const std::function<bool()>& done) { return engine::testing::PumpUntil(h, done, 30); }

    // The user that the wallet sign-in left on this device.
    void SignIn(const std::string& name, const std::string& address) {
        GameObject* wallet = GameObject::Create("wallet");
        engine::DontDestroyOnLoad(wallet);
        wallet->AddComponent<AppManager>()->SetCurrentUser(MoralisUser{name, address});
    }

    std::string TextAt(const std::string& path) {
        GameObject* o = Find(path);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    static bool InScene(const std::string& name) { return engine::SceneManager::GetActiveScene().name() == name; }
};

}  // namespace lobby_test
