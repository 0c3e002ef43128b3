/*
 * Keeps one avatar's move, look, jump and sprint values for other code to read. Input arrives
 * either through the On... callbacks or straight through the ...Input setters; the callbacks
 * forward to the setters, so the ownership test in Mine() covers both routes. Mine() depends on
 * the view that Awake looks up, so a value sent before Awake is dropped.
 */
#include "arena3d/lobby/PlayerInputController.h"

#include "engine/data/fields.h"
#include "engine/input/input.h"

namespace Web3MultiplayerRPG {

REGISTER_COMPONENT(PlayerInputController);

void PlayerInputController::Bind(engine::Fields& f) {
    f.Field("analogMovement", analogMovement);
    f.Field("cursorLocked", cursorLocked);
    f.Field("cursorInputForLook", cursorInputForLook);
}

void PlayerInputController::Awake() { _photonView = GetComponent<rooms::PhotonView>(); }

bool PlayerInputController::Mine() const { return _photonView && _photonView->IsMine(); }

void PlayerInputController::OnMove(engine::Vector2 value) { MoveInput(value); }

// The switch is tested here and not in LookInput, so turning it off silences this callback while a
// direct LookInput call still turns the avatar.
void PlayerInputController::OnLook(engine::Vector2 value) {
    if (cursorInputForLook) LookInput(value);
}

void PlayerInputController::OnJump(bool pressed) { JumpInput(pressed); }

void PlayerInputController::OnSprint(bool pressed) { SprintInput(pressed); }

void PlayerInputController::MoveInput(engine::Vector2 newMoveDirection) {
    if (Mine()) move = newMoveDirection;
}

void PlayerInputController::LookInput(engine::Vector2 newLookDirection) {
    if (Mine()) look = newLookDirection;
}

void PlayerInputController::JumpInput(bool newJumpState) {
    if (Mine()) jump = newJumpState;
}

void PlayerInputController::SprintInput(bool newSprintState) {
    if (Mine()) sprint = newSprintState;
}

// The focus argument is ignored: gaining and losing focus both reapply the configured lock.
void PlayerInputController::OnApplicationFocus(bool) { SetCursorState(cursorLocked); }

void PlayerInputController::SetCursorState(bool newState) { engine::Input::SetCursorLocked(newState); }

}  // namespace Web3MultiplayerRPG
