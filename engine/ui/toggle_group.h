// Makes its toggles mutually exclusive. Unless allowSwitchOff, one toggle stays on: the group turns
// its first toggle on at start when none is, and keeps only the first when several are.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    COMPONENT_TYPE(ToggleGroup)
    void Bind(Fields& f) override;
    void OnEnable() override;
    void Start() override;

    bool allowSwitchOff = false;

    // Turns every other toggle of the group off, with or without their callbacks.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    bool AnyTogglesOn() const;
    // The toggles that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    // Everything off, even when switching off is not allowed.
    void SetAllTogglesOff(bool sendCallback = true);

private:
    void EnsureValidState();
    std::vector<Ref<Toggle>> Members() const;

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
