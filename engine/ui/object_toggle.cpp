/*
 * Registers Show and Hide as methods so that data, such as a button's onClick, can switch an
 * object's active state.
 */
#include "engine/ui/object_toggle.h"

#include "engine/data/fields.h"

namespace engine {

REGISTER_COMPONENT(ObjectToggle);
REGISTER_METHOD(ObjectToggle, Show);
REGISTER_METHOD(ObjectToggle, Hide);

void ObjectToggle::Bind(Fields& f) { f.Field("target", target); }

void ObjectToggle::Show() { Target()->SetActive(true); }

void ObjectToggle::Hide() { Target()->SetActive(false); }

}  // namespace engine
