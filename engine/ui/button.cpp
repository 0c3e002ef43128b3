/*
 * Passes a pointer click on to onClick while the button is interactable, and ignores it otherwise.
 */
#include "engine/ui/button.h"

#include "engine/data/fields.h"

namespace engine {

REGISTER_COMPONENT(Button);

void Button::Bind(Fields& f) {
    Selectable::Bind(f);
    f.Field("onClick", onClick);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
