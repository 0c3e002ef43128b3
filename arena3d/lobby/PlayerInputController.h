// The input state of an avatar: move, look, jump and sprint. Only the avatar of the local player
// takes input; every other avatar keeps its state at rest.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "services/rooms/photon_view.h"

namespace Web3MultiplayerRPG {

class PlayerInputController : public engine::Component {
public:
    COMPONENT_TYPE(PlayerInputController)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void OnApplicationFocus(bool focused) override;

    engine::Vector2 move;
    engine::Vector2 look;  // degrees per second
    bool jump = false;
    bool sprint = false;
    bool analogMovement = false;
    bool cursorLocked = true;
    bool cursorInputForLook = true;

    // The action-input layer's callbacks.
    void OnMove(engine::Vector2 value);
    void OnLook(engine::Vector2 value);
    void OnJump(bool pressed);
    void OnSprint(bool pressed);
    // The on-screen controls' setters.
    void MoveInput(engine::Vector2 newMoveDirection);
    void LookInput(engine::Vector2 newLookDirection);
    void JumpInput(bool newJumpState);
    void SprintInput(bool newSprintState);

    void SetCursorState(bool newState);

private:
    bool Mine() const;
    engine::Ref<rooms::PhotonView> _photonView;
};

}  // namespace Web3MultiplayerRPG
