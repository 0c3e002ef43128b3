// A networked third-person avatar: walks and sprints where its input points (relative to the main
// camera), turns smoothly toward its heading, jumps and falls under its own gravity through a
// character mover, drives its animator's parameters and turns its camera target with the look
// input. It carries the signed-in Web3 user's name and wallet address (and logs the Plinkora
// balances of a set address), and tells everyone (OnPlayerClicked) when a player clicks another
// player's avatar. Every avatar on a client runs the same steps; only the own one has input, the
// others are placed by the network.
#pragma once

#include <string>

#include "engine/core/delegate.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/pointer_events.h"
#include "engine/world/animator.h"
#include "engine/world/character_controller.h"
#include "services/rooms/photon_view.h"

namespace Web3MultiplayerRPG {

class PlayerInputController;

class PhotonPlayerController : public engine::Component, public engine::IPointerClickHandler {
public:
    COMPONENT_TYPE(PhotonPlayerController)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

    // One event for every avatar: the clicked avatar's view, its full and its shortened address.
    static inline engine::MulticastDelegate<rooms::PhotonView*, const std::string&, const std::string&> OnPlayerClicked;

    static float ClampAngle(float angle, float min, float max);

    engine::Ref<engine::GameObject> usernameLabel;
    float MoveSpeed = 2.0f;
    float SprintSpeed = 5.335f;
    float RotationSmoothTime = 0.12f;
    float SpeedChangeRate = 10.0f;
    float JumpHeight = 1.2f;
    float Gravity = -15.0f;
    float JumpTimeout = 0.5f;
    float FallTimeout = 0.15f;
    bool Grounded = true;
    float GroundedOffset = -0.14f;
    float GroundedRadius = 0.28f;
    int GroundLayers = 0;
    engine::Ref<engine::GameObject> CameraTarget;
    float TopClamp = 70.0f;
    float BottomClamp = -30.0f;
    float CameraAngleOverride = 0.0f;
    bool LockCameraPosition = false;
    // Whose token balances the user step writes to the log (not the user's own); none asked when empty.
    std::string balanceAddress;
    static constexpr int kBalanceChainId = 56;
    static constexpr const char* kPlinkora = "Plinkora";

    engine::Ref<rooms::PhotonView> photonView;
    std::string moralisUserName;
    std::string moralisWalletAddress;
    std::string moralisWalletAddressFormatted;

    float _cameraTargetYaw = 0;
    float _cameraTargetPitch = 0;
    float _speed = 0;
    float _animationBlend = 0;
    float _targetRotation = 0;
    float _rotationVelocity = 0;
    float _verticalVelocity = 0;
    float _terminalVelocity = 53.0f;
    float _jumpTimeoutDelta = 0;
    float _fallTimeoutDelta = 0;

private:
    static constexpr float _threshold = 0.01f;

    void AssignAnimationIDs();
    void UserStep();
    void LogPlinkoraBalances();
    void JumpAndGravity();
    void GroundedCheck();
    void Move();
    void CameraRotation();

    int _animIDSpeed = 0, _animIDGrounded = 0, _animIDJump = 0, _animIDFreeFall = 0, _animIDMotionSpeed = 0;
    engine::Ref<engine::world::Animator> _animator;
    engine::Ref<engine::world::CharacterController> _controller;
    engine::Ref<PlayerInputController> _input;
    engine::Ref<engine::GameObject> _mainCamera;
};

}  // namespace Web3MultiplayerRPG
