// An on/off control. A click flips it; onValueChanged reports the new value. In a ToggleGroup,
// turning one toggle on turns the others off first (their callbacks run before this one's).
// `graphic` (a check mark) is shown only while on.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    COMPONENT_TYPE(Toggle)
    void Bind(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    Event<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.get(); }
    // Leaves the old group and joins the new one (nullptr for none).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& e) override;

private:
    void Set(bool value, bool notify);
    void JoinGroup();
    void LeaveGroup();
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
