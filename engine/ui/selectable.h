// Base of the controls: the interactable flag and the pressed / disabled feedback on a target graphic
// (a tint multiplied with its colour) and optionally on the object's scale. A control that is not
// interactable, or sits under a non-interactable CanvasGroup, still takes hits but ignores them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    COMPONENT_TYPE(Selectable)
    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    enum class Transition { None = 0, ColorTint = 1 };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // the object's own graphic when not set
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float pressedScale = 1;  // the object's scale factor while pressed; 1 leaves the scale alone

    // The own flag and every enclosing CanvasGroup allow interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return pointerDown_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnSelect() override {}
    void OnDeselect() override {}

private:
    enum class State { Normal, Pressed, Disabled };
    State CurrentState() const;
    void Apply(State state);
    void ClearFeedback();

    bool pointerDown_ = false;
    bool applied_ = false;
    State appliedState_ = State::Normal;
    bool scaled_ = false;
    Vector3 baseScale_;
};

}  // namespace engine
