/*
 * Polls keyboard and mouse each frame and reports them to the PlayerInputController on the same
 * object. Move, sprint and look are sent only when they differ from the value last sent, while a
 * jump is sent on each press.
 */
#include "arena3d/lobby/PlayerInput.h"

#include "arena3d/lobby/PlayerInputController.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"

namespace Web3MultiplayerRPG {

REGISTER_COMPONENT(PlayerInput);

using engine::Input;
using engine::KeyCode;
using engine::Vector2;

namespace {

float Axis(KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) {
    // Opposite keys cancel to 0, and two keys for the same side count once.
    return (Input::GetKey(plus) || Input::GetKey(plusAlt) ? 1.f : 0.f) - (Input::GetKey(minus) || Input::GetKey(minusAlt) ? 1.f : 0.f);
}

}  // namespace

void PlayerInput::Bind(engine::Fields& f) { f.Field("lookDegreesPerUnit", lookDegreesPerUnit); }

void PlayerInput::Awake() { target_ = GetComponent<PlayerInputController>(); }

void PlayerInput::Update() {
    PlayerInputController* c = target_.get();
    if (!c || neverAutoSwitchControlSchemes) return;

    Vector2 move{Axis(KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow),
                 Axis(KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow)};
    // Keeps a diagonal at length 1: (1, 1) becomes about (0.707, 0.707).
    if (move.x != 0 && move.y != 0) move = move * 0.70710678f;
    if (!(move == move_)) c->OnMove(move_ = move);

    bool sprint = Input::GetKey(KeyCode::LeftShift);
    if (sprint != sprint_) c->OnSprint(sprint_ = sprint);
    if (Input::GetKeyDown(KeyCode::Space)) c->OnJump(true);

    // Look: the drag of the right button since the last frame, in degrees per second.
    Vector2 mouse = Input::mousePosition();
    Vector2 look;
    if (Input::GetMouseButton(1)) {
        // The frame in which a drag begins gives no look, and the time check protects the division
        // below.
        if (dragging_ && engine::Time::deltaTime > 0) {
            Vector2 d = mouse - lastMouse_;
            // Dividing by the frame time offsets the multiplication in CameraRotation, so the turn
            // depends on the drag distance and not on the frame rate.
            look = Vector2{d.x, -d.y} * (lookDegreesPerUnit / engine::Time::deltaTime);
        }
        dragging_ = true;
    } else {
        dragging_ = false;
    }
    lastMouse_ = mouse;
    // When the drag ends look is zero again, and that change is sent once to stop the turning.
    if (!(look == look_)) c->OnLook(look_ = look);
}

}  // namespace Web3MultiplayerRPG
