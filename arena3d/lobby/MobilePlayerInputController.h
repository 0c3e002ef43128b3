// Forwards the on-screen controls of a phone (stick, touch zone, buttons) to the own avatar's input.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace Web3MultiplayerRPG {

class PlayerInput;
class PlayerInputController;

class MobilePlayerInputController : public engine::Component {
public:
    COMPONENT_TYPE(MobilePlayerInputController)

    void SetInputController(PlayerInputController* newPlayerInputController, PlayerInput* newPlayerInput);
    void VirtualMoveInput(engine::Vector2 virtualMoveDirection);
    void VirtualLookInput(engine::Vector2 virtualLookDirection);
    void VirtualJumpInput(bool virtualJumpState);
    void VirtualSprintInput(bool virtualSprintState);

private:
    engine::Ref<PlayerInputController> _playerInputController;
    engine::Ref<PlayerInput> _playerInput;
};

}  // namespace Web3MultiplayerRPG
