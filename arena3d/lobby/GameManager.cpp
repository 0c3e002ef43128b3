/*
 * Runs the lobby as a chain of room callbacks: Start connects, or goes straight to the join when
 * the connection is already up, and the joined callback makes the avatar and ties the camera and
 * the phone controls to it. Failures along the way end in ShowProblem, which replaces the other
 * panels with the problem panel. Leaving goes through LeaveRoom and, when there was a room to
 * leave, OnLeftRoom; both load the exit scene. The component is a callback target from OnEnable to
 * OnDisable.
 */
#include "arena3d/lobby/GameManager.h"

#include "arena3d/lobby/MobilePlayerInputController.h"
#include "arena3d/lobby/PhotonPlayerController.h"
#include "arena3d/lobby/PlayerInput.h"
#include "arena3d/lobby/PlayerInputController.h"
#include "arena3d/lobby/TransactionPanel.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/data/resources.h"
#include "engine/data/templates.h"
#include "engine/device/application.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/transform3d.h"

namespace Web3MultiplayerRPG {

REGISTER_COMPONENT(GameManager);
REGISTER_METHOD(GameManager, LeaveRoom);

using rooms::PhotonNetwork;
using engine::world::Transform3D;

void GameManager::Bind(engine::Fields& f) {
    f.Field("playerPrefabs", playerPrefabs);
    f.Field("initTransform", initTransform);
    f.Field("playerFollowCamera", playerFollowCamera);
    f.Field("mobileInputController", mobileInputController);
    f.Field("loadingPanel", loadingPanel);
    f.Field("transactionPanel", transactionPanel);
    f.Field("leaveRoomPanel", leaveRoomPanel);
    f.Field("problemPanel", problemPanel);
    f.Field("problemText", problemText);
    f.Field("audioSource", audioSource);
}

void GameManager::OnEnable() { PhotonNetwork::AddCallbackTarget(this); }

void GameManager::OnDisable() { PhotonNetwork::RemoveCallbackTarget(this); }

void GameManager::Start() {
    // The event is static and outlives this object, so OnDestroy has to take the handler off
    // again. subscribed_ keeps a manager that is destroyed before its Start from removing a
    // handler it never added.
    PhotonPlayerController::OnPlayerClicked += {this, &GameManager::PlayerClickedHandler};
    subscribed_ = true;
    // The templates are registered before the join is asked for, so their names are known by the
    // time avatars are made in the room.
    for (const std::string& path : playerPrefabs) PhotonNetwork::RegisterTemplate(path);
    if (PhotonNetwork::IsConnectedAndReady()) OnConnectedToMaster();
    else PhotonNetwork::ConnectUsingSettings();
}

void GameManager::OnDestroy() {
    if (subscribed_) PhotonPlayerController::OnPlayerClicked -= {this, &GameManager::PlayerClickedHandler};
}

void GameManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && leaveRoomPanel) leaveRoomPanel->SetActive(true);
}

void GameManager::OnConnectedToMaster() { PhotonNetwork::JoinOrCreateRoom(kRoomName, kMaxPlayers); }

void GameManager::OnJoinedRoom() {
    if (playerPrefabs.empty()) {
        ShowProblem("There is no avatar to play with.");
        return;
    }
    // Every template but the last can be picked; with one, that one.
    size_t index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(playerPrefabs.size()) - 1));
    _newPlayer = CreatePlayer(index);
    if (!_newPlayer) {
        engine::Debug::LogError("Player has not been instantiated.");
        ShowProblem("Your avatar could not be made.");
        return;
    }
    // Reached only with an avatar in place; the early returns above take the loading panel down
    // through ShowProblem instead.
    if (loadingPanel) loadingPanel->SetActive(false);
    if (audioSource) audioSource->Play();

    auto* view = _newPlayer->GetComponent<rooms::PhotonView>();
    auto* player = _newPlayer->GetComponent<PhotonPlayerController>();
    // The camera is tied to CameraTarget, which the look input turns, and not to the avatar's
    // body.
    if (view && view->IsMine() && player && playerFollowCamera) {
        playerFollowCamera->follow = player->CameraTarget;
        playerFollowCamera->lookAt = player->CameraTarget;
    }
    if (engine::Application::isMobilePlatform() && mobileInputController) {
        // Either component may be missing: the mobile controller accepts null and then drops the
        // input.
        mobileInputController->SetInputController(_newPlayer->GetComponent<PlayerInputController>(),
                                                  _newPlayer->GetComponent<PlayerInput>());
        mobileInputController->gameObject()->SetActive(true);
    }
}

// Makes the avatar unrotated at initTransform, or at the origin when that is not set. While
// connected it is made through the network, otherwise as a local object. Null means failure, which
// OnJoinedRoom reports.
engine::GameObject* GameManager::CreatePlayer(size_t index) {
    const std::string& path = playerPrefabs[index];
    glm::vec3 spawn = initTransform ? Transform3D(initTransform->transform()).position() : glm::vec3(0);
    // glm takes w first, so this is the identity rotation.
    glm::quat none(1, 0, 0, 0);
    if (PhotonNetwork::IsConnected()) {
        // Start has already registered this path; the call is repeated for the name it returns.
        auto name = PhotonNetwork::RegisterTemplate(path);
        return name ? PhotonNetwork::Instantiate(*name, spawn, none) : nullptr;
    }
    engine::GameObject* local = engine::Templates::Instantiate(path);
    if (local) Transform3D(local->transform()).SetPosition(spawn);
    return local;
}

void GameManager::OnJoinRoomFailed(const std::string& reason) {
    engine::Debug::LogWarning("lobby: joining " + std::string(kRoomName) + " failed: " + reason);
    ShowProblem(reason == "full" ? "The lobby is full. Try again later." : "The lobby could not be joined.");
}

void GameManager::OnDisconnected(const std::string& cause) {
    engine::Debug::LogWarning("lobby: the room service connection ended: " + cause);
    // An existing avatar shows that the lobby had been reached before, which decides between the
    // two messages.
    ShowProblem(_newPlayer ? "The connection to the lobby was lost." : "The lobby server cannot be reached.");
}

void GameManager::ShowProblem(const std::string& text) {
    for (const auto& panel : {loadingPanel, leaveRoomPanel, transactionPanel})
        if (panel) panel->SetActive(false);
    if (problemText) problemText->text = text;
    if (problemPanel) problemPanel->SetActive(true);
}

void GameManager::LeaveRoom() {
    // Once a leave is under way the scene change is left to OnLeftRoom.
    if (PhotonNetwork::InRoom() && PhotonNetwork::LeaveRoom()) return;
    // Not in a room (it failed or was never joined): nothing to wait for.
    engine::SceneManager::LoadScene(kExitScene);
}

void GameManager::OnLeftRoom() { engine::SceneManager::LoadScene(kExitScene); }

void GameManager::PlayerClickedHandler(rooms::PhotonView* view, const std::string& walletAddress,
                                       const std::string& /*walletAddressFormatted*/) {
    if (!transactionPanel) return;
    transactionPanel->SetActive(true);
    // Without a view the panel gets an empty name but still the address.
    if (auto* panel = transactionPanel->GetComponent<TransactionPanel>())
        panel->SetInformation(view ? view->Owner().NickName : std::string(), walletAddress);
}

}  // namespace Web3MultiplayerRPG
