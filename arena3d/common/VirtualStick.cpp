/*
 * Sends pointer moves and Push through one Report, which limits the offset, moves the knob and
 * invokes onValueChanged. held_ is true from press to release, and Push does nothing meanwhile, so
 * keys cannot pull the knob from under a finger.
 */
#include "arena3d/common/VirtualStick.h"

#include "engine/data/fields.h"

namespace Web3MultiplayerRPG {

REGISTER_COMPONENT(VirtualStick);

void VirtualStick::Bind(engine::Fields& f) {
    f.Field("onValueChanged", onValueChanged);
    f.Field("handle", handle);
    f.Field("look", look);
    f.Field("range", range);
    f.Field("lookSpeed", lookSpeed);
}

void VirtualStick::OnPointerDown(const engine::PointerEventData& e) {
    held_ = true;
    Report(e.position - transform()->position().xy());
}

void VirtualStick::OnDrag(const engine::PointerEventData& e) { Report(e.position - transform()->position().xy()); }

void VirtualStick::OnPointerUp(const engine::PointerEventData&) {
    held_ = false;
    Report({});
}

void VirtualStick::Push(engine::Vector2 value) {
    // Report divides by range again: at range 110 a value of (0.5, 0) becomes an offset of (55, 0)
    // and is reported as 0.5.
    if (!held_) Report(value * range);
}

void VirtualStick::Report(engine::Vector2 offset) {
    float length = offset.magnitude();
    if (range > 0 && length > range) offset = offset * (range / length);
    engine::Vector2 value = range > 0 ? offset / range : engine::Vector2{};
    if (handle) handle->transform()->anchoredPosition = offset;
    onValueChanged.Invoke(look ? engine::Vector2{value.x, -value.y} * lookSpeed : value);
}

}  // namespace Web3MultiplayerRPG
