/*
 * Turns the pointer's place into an offset from the stick's centre, moves the knob there and hands
 * the target controller a move or look value. Release reports the centre itself, which returns the
 * knob and sends a zero value.
 */
#include "arena3d/VirtualStick.h"

#include "arena3d/MobilePlayerInputController.h"
#include "engine/data/fields.h"

namespace Web3MultiplayerRPG {

REGISTER_COMPONENT(VirtualStick);

void VirtualStick::Bind(engine::Fields& f) {
    f.Field("target", target);
    f.Field("handle", handle);
    f.Field("look", look);
    f.Field("range", range);
    f.Field("lookSpeed", lookSpeed);
}

void VirtualStick::OnPointerDown(const engine::PointerEventData& e) { Report(e.position); }

void VirtualStick::OnDrag(const engine::PointerEventData& e) { Report(e.position); }

void VirtualStick::OnPointerUp(const engine::PointerEventData&) { Report(transform()->position().xy()); }

void VirtualStick::Report(engine::Vector2 pointer) {
    engine::Vector2 offset = pointer - transform()->position().xy();
    float length = offset.magnitude();
    // Shortens the offset but keeps its direction: at range 110, (220, 0) becomes (110, 0) and the
    // value (1, 0). A range of zero or less gives a zero value and avoids the division.
    if (range > 0 && length > range) offset = offset * (range / length);
    engine::Vector2 value = range > 0 ? offset / range : engine::Vector2{};
    if (handle) handle->transform()->anchoredPosition = offset;
    MobilePlayerInputController* c = target.get();
    if (!c) return;
    if (look) c->VirtualLookInput(engine::Vector2{value.x, -value.y} * lookSpeed);
    else c->VirtualMoveInput(value);
}

}  // namespace Web3MultiplayerRPG
