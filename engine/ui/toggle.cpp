/*
 * Holds an on/off value, shows it through a graphic and coordinates it with an optional group. It
 * is a group member only while enabled. Set stores the value, lets the group react, then updates
 * the graphic and notifies, so listeners see the settled state.
 */
#include "engine/ui/toggle.h"

#include "engine/data/fields.h"
#include "engine/ui/toggle_group.h"

namespace engine {

REGISTER_COMPONENT(Toggle);

void Toggle::Bind(Fields& f) {
    Selectable::Bind(f);
    f.Field("isOn", isOn_);
    f.Field("group", group_);
    f.Field("graphic", graphic);
    f.Field("onValueChanged", onValueChanged);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    JoinGroup();
    ShowGraphic();
}

void Toggle::OnDisable() {
    LeaveGroup();
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Must run before group_ is replaced, since LeaveGroup unregisters from whatever group_ holds.
    LeaveGroup();
    group_ = group;
    if (isActiveAndEnabled()) JoinGroup();
}

void Toggle::JoinGroup() {
    ToggleGroup* g = group_.get();
    if (!g) return;
    // Registration comes first so that the group counts this toggle as on while the others go off;
    // otherwise the last of them would refuse.
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
}

void Toggle::LeaveGroup() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    // Stored before the group is asked, so AnyTogglesOn already sees the new value. When the only
    // lit toggle is switched off it finds none, and without allowSwitchOff the value goes back to
    // true below.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // Switching the last one off is refused when the group needs one on; like a switch on, that
        // still reports true.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace engine
