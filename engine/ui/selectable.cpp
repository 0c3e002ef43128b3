/*
 * Derives one state, normal, pressed or disabled, from the interactable checks and the pointer
 * flag, and shows it as a tint and a scale. Pointer events apply the state at once, while Update
 * catches changes that come without an event. Disabling the component undoes the feedback, and
 * enabling it applies the current state afresh.
 */
#include "engine/ui/selectable.h"

#include "engine/data/fields.h"
#include "engine/ui/event_system.h"
#include "engine/ui/group_state.h"

namespace engine {

REGISTER_COMPONENT(Selectable);

void Selectable::Bind(Fields& f) {
    f.Field("interactable", interactable);
    f.Field("transition", transition);
    f.Field("targetGraphic", targetGraphic);
    f.Field("normalColor", normalColor);
    f.Field("pressedColor", pressedColor);
    f.Field("disabledColor", disabledColor);
    f.Field("pressedScale", pressedScale);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { Apply(CurrentState()); }

void Selectable::OnDisable() {
    pointerDown_ = false;
    ClearFeedback();
}

// Interactivity can change through a flag or a CanvasGroup anywhere above, so the feedback is
// checked each frame rather than on every possible change.
void Selectable::Update() {
    State s = CurrentState();
    // applied_ is false once the feedback has been cleared, which forces an Apply even if the
    // state is the same as before.
    if (!applied_ || s != appliedState_) Apply(s);
}

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(gameObject()).interactable; }

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    EventSystem::Get().SetSelectedGameObject(gameObject());
    Apply(CurrentState());
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Cleared without asking IsInteractable, so a control that was disabled during a press does
    // not stay pressed.
    pointerDown_ = false;
    Apply(CurrentState());
}

Selectable::State Selectable::CurrentState() const {
    // Disabled wins over a held pointer, but pointerDown_ is kept: a control made interactable
    // again during the same press shows as pressed.
    if (!IsInteractable()) return State::Disabled;
    return pointerDown_ ? State::Pressed : State::Normal;
}

void Selectable::Apply(State state) {
    applied_ = true;
    appliedState_ = state;
    if (transition == Transition::ColorTint && targetGraphic) {
        targetGraphic->tint = state == State::Disabled ? disabledColor
                              : state == State::Pressed ? pressedColor
                                                        : normalColor;
    }
    if (pressedScale == 1) return;
    bool wantScaled = state == State::Pressed;
    // Scaling happens only on a change. Otherwise a second Apply while pressed would save the
    // shrunken scale as the base, and at 0.9 the object would go to 0.81 and never return to 1.
    if (wantScaled == scaled_) return;
    Transform* t = transform();
    if (wantScaled) {
        baseScale_ = t->localScale;
        t->localScale = baseScale_ * pressedScale;
    } else {
        // Writes back the scale saved at the press, so a change made to localScale in between is
        // lost.
        t->localScale = baseScale_;
    }
    scaled_ = wantScaled;
}

void Selectable::ClearFeedback() {
    // The tint is multiplied with the graphic's colour, so white leaves that colour as it is.
    if (transition == Transition::ColorTint && targetGraphic) targetGraphic->tint = Color::white();
    if (scaled_) transform()->localScale = baseScale_;
    scaled_ = false;
    applied_ = false;
}

}  // namespace engine
