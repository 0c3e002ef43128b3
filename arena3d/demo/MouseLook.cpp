/*
 * JoystickInput stores the latest stick position, and Update turns the parent by it every frame
 * until another arrives, so the stick has to report its return to centre. Without a parent at
 * Start, Update does nothing.
 */
#include "arena3d/demo/MouseLook.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "engine/world/transform3d.h"

REGISTER_COMPONENT(MouseLook);
REGISTER_METHOD_ARG(MouseLook, JoystickInput, engine::Vector2);

namespace {

engine::Vector2 UnitOf(engine::Vector2 v) {
    float length = v.magnitude();
    return length > 0 ? v / length : engine::Vector2{};
}

}  // namespace

void MouseLook::Bind(engine::Fields& f) { f.Field("mouseSensitivity", mouseSensitivity); }

void MouseLook::Start() {
    playerBody = transform()->parent() ? transform()->parent()->gameObject() : nullptr;
    engine::Input::SetCursorConfined(true);
    isMobile = true;
}

void MouseLook::OnDisable() { engine::Input::SetCursorConfined(false); }

void MouseLook::JoystickInput(engine::Vector2 position) {
    // (0.3, 0.9) has a unit x of about 0.32 and is stored as centred.
    joystickPosition = std::fabs(UnitOf(position).x) < kDeadZone ? engine::Vector2{} : position;
}

void MouseLook::Update() {
    if (!playerBody) return;
    // A unit x of 0.6 at 100 degrees per second turns 1.2 degrees in 0.02 s.
    float turn = UnitOf(joystickPosition).x * mouseSensitivity * engine::Time::deltaTime;
    engine::world::Transform3D(playerBody->transform()).Rotate({0, turn, 0});
}
