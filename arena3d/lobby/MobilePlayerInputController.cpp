/*
 * Keeps references to the avatar's two input components and hands each virtual control to the
 * PlayerInputController unchanged. GameManager sets them once the avatar exists; while there is no
 * target, the forwarding calls do nothing.
 */
#include "arena3d/lobby/MobilePlayerInputController.h"

#include "arena3d/lobby/PlayerInput.h"
#include "arena3d/lobby/PlayerInputController.h"

namespace Web3MultiplayerRPG {

REGISTER_COMPONENT(MobilePlayerInputController);
REGISTER_METHOD_ARG(MobilePlayerInputController, VirtualMoveInput, engine::Vector2);
REGISTER_METHOD_ARG(MobilePlayerInputController, VirtualLookInput, engine::Vector2);

void MobilePlayerInputController::SetInputController(PlayerInputController* newPlayerInputController,
                                                     PlayerInput* newPlayerInput) {
    _playerInputController = newPlayerInputController;
    _playerInput = newPlayerInput;
    // PlayerInput::Update returns early while this is set, so keyboard and mouse no longer write
    // into the controller that the touch controls feed.
    if (newPlayerInput) newPlayerInput->neverAutoSwitchControlSchemes = true;
}

void MobilePlayerInputController::VirtualMoveInput(engine::Vector2 virtualMoveDirection) {
    if (auto* c = _playerInputController.get()) c->MoveInput(virtualMoveDirection);
}

void MobilePlayerInputController::VirtualLookInput(engine::Vector2 virtualLookDirection) {
    if (auto* c = _playerInputController.get()) c->LookInput(virtualLookDirection);
}

void MobilePlayerInputController::VirtualJumpInput(bool virtualJumpState) {
    if (auto* c = _playerInputController.get()) c->JumpInput(virtualJumpState);
}

void MobilePlayerInputController::VirtualSprintInput(bool virtualSprintState) {
    if (auto* c = _playerInputController.get()) c->SprintInput(virtualSprintState);
}

}  // namespace Web3MultiplayerRPG
