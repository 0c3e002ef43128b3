/*
 * Keeps at most one member toggle on by switching the others off through their own setters. Those
 * setters call back into the group to ask whether anything is still on, so the toggle that is to
 * stay must be on before the rest are switched off. Members are held as handles in joining order,
 * and that order decides which one wins when the state is repaired.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "engine/ui/toggle.h"

namespace engine {

REGISTER_COMPONENT(ToggleGroup);

void ToggleGroup::Bind(Fields& f) { f.Field("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::OnEnable() { EnsureValidState(); }
// Toggles join in their own OnEnable, which may run after the group's, so the state is checked
// again here.
void ToggleGroup::Start() { EnsureValidState(); }

// Callbacks may make toggles join, leave or vanish, so loops walk a copy of handles.
std::vector<Ref<Toggle>> ToggleGroup::Members() const {
    std::vector<Ref<Toggle>> out;
    for (const Ref<Toggle>& t : toggles_)
        if (t) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (const Ref<Toggle>& ref : Members()) {
        Toggle* t = ref.get();
        // A callback earlier in the loop may have destroyed this toggle, which leaves its handle
        // empty.
        if (!t || t == toggle) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Dead handles are dropped on each join, and the search below keeps a toggle from being listed
    // twice.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool allow = allowSwitchOff;
    // Lifted during the loop because the last toggle would otherwise turn itself back on; the
    // caller's setting is restored afterwards.
    allowSwitchOff = true;
    for (const Ref<Toggle>& ref : Members()) {
        Toggle* t = ref.get();
        if (!t) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = allow;
}

void ToggleGroup::EnsureValidState() {
    std::vector<Ref<Toggle>> members = Members();
    if (!allowSwitchOff && !AnyTogglesOn() && !members.empty()) members.front()->SetIsOn(true);
    // The raw pointers become handles because the callbacks run below may destroy toggles.
    std::vector<Ref<Toggle>> on;
    for (Toggle* t : ActiveToggles()) on.emplace_back(t);
    // Starts at 1 to keep the earliest joined toggle, which also lets the others go off without
    // being refused.
    for (size_t i = 1; i < on.size(); ++i)
        if (on[i]) on[i]->SetIsOn(false);
}

}  // namespace engine
