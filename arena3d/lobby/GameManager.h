// The lobby: connects to the room service, joins "Room 1" (or makes it, for at most 10 players),
// puts the player's own avatar at the spawn point with the camera behind it, shows the clicked
// player's name and address, and leaves to the scene "Login". A connection, join or creation that
// fails takes the loading panel down and says why on the problem panel.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "engine/world/follow_camera.h"
#include "services/rooms/photon_network.h"
#include "services/rooms/photon_view.h"

namespace Web3MultiplayerRPG {

class MobilePlayerInputController;

class GameManager : public engine::Component, public rooms::IRoomCallbacks {
public:
    COMPONENT_TYPE(GameManager)
    void Bind(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static constexpr const char* kRoomName = "Room 1";
    static constexpr int kMaxPlayers = 10;
    static constexpr const char* kExitScene = "Login";

    std::vector<std::string> playerPrefabs;  // template paths
    engine::Ref<engine::GameObject> initTransform;
    engine::Ref<engine::world::FollowCamera> playerFollowCamera;
    engine::Ref<MobilePlayerInputController> mobileInputController;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> transactionPanel;
    engine::Ref<engine::GameObject> leaveRoomPanel;
    engine::Ref<engine::GameObject> problemPanel;
    engine::Ref<engine::Text> problemText;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::GameObject> _newPlayer;

    void LeaveRoom();
    void PlayerClickedHandler(rooms::PhotonView* view, const std::string& walletAddress,
                              const std::string& walletAddressFormatted);

    void OnConnectedToMaster() override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(const std::string& reason) override;
    void OnDisconnected(const std::string& cause) override;
    void OnLeftRoom() override;

private:
    engine::GameObject* CreatePlayer(size_t index);
    void ShowProblem(const std::string& text);
    bool subscribed_ = false;
};

}  // namespace Web3MultiplayerRPG
