/*
 * Registers PointerRelay as a component type; its forwarding methods are inline.
 */
#include "engine/ui/pointer_relay.h"

namespace engine {

REGISTER_COMPONENT(PointerRelay);

}  // namespace engine
