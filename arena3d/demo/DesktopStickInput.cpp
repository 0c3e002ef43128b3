/*
 * Each frame, Update reads the keys and the mouse into one value per stick, and Send pushes a
 * value only when it differs from the last one sent. Releasing the keys therefore sends one
 * centred value and then nothing.
 */
#include "arena3d/demo/DesktopStickInput.h"

#include <cmath>

#include "engine/data/fields.h"
#include "engine/input/input.h"

REGISTER_COMPONENT(DesktopStickInput);

using engine::Input;
using engine::KeyCode;
using engine::Vector2;

namespace {

bool Held(KeyCode key, KeyCode alternative) { return Input::GetKey(key) || Input::GetKey(alternative); }

}  // namespace

void DesktopStickInput::Bind(engine::Fields& f) {
    f.Field("moveStick", moveStick);
    f.Field("turnStick", turnStick);
    f.Field("walkStick", walkStick);
    f.Field("dragTurnUnits", dragTurnUnits);
}

void DesktopStickInput::Update() {
    Send(moveStick.get(), MoveFromKeys(), lastMove_);
    Send(turnStick.get(), {TurnFromKeysAndMouse(), 0}, lastTurn_);
}

Vector2 DesktopStickInput::MoveFromKeys() const {
    // Forward is tested before back, so holding both walks or runs.
    if (Held(KeyCode::W, KeyCode::UpArrow)) return Input::GetKey(KeyCode::LeftShift) ? Vector2{0, 1} : walkStick;
    if (Held(KeyCode::S, KeyCode::DownArrow)) return {0, -1};
    return {};
}

float DesktopStickInput::TurnFromKeysAndMouse() {
    // Opposite keys cancel to 0, which leaves the turn to the mouse drag.
    float turn = (Held(KeyCode::D, KeyCode::RightArrow) ? 1.f : 0.f) - (Held(KeyCode::A, KeyCode::LeftArrow) ? 1.f : 0.f);
    float mouseX = Input::mousePosition().x;
    if (Input::GetMouseButton(1)) {
        // The first frame of a press counts as no drag, since lastMouseX_ dates from before the
        // button went down.
        float drag = dragging_ ? mouseX - lastMouseX_ : 0;
        if (turn == 0 && std::fabs(drag) >= dragTurnUnits) turn = drag > 0 ? 1.f : -1.f;
        dragging_ = true;
    } else {
        dragging_ = false;
    }
    lastMouseX_ = mouseX;
    return turn;
}

// Only changes go to the stick, so a finger on it is never fought.
void DesktopStickInput::Send(Web3MultiplayerRPG::VirtualStick* stick, Vector2 value, Vector2& last) {
    if (!stick || (value.x == last.x && value.y == last.y)) return;
    last = value;
    stick->Push(value);
}
