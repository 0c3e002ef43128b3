/*
 * Turns a pointer press and its release into true and false for one of the target's two setters,
 * chosen by the action field. Both handlers go through Report, so a press and its release reach
 * the same setter while action is unchanged.
 */
#include "arena3d/lobby/VirtualButton.h"

#include "arena3d/lobby/MobilePlayerInputController.h"
#include "engine/data/fields.h"

namespace Web3MultiplayerRPG {

REGISTER_COMPONENT(VirtualButton);

void VirtualButton::Bind(engine::Fields& f) {
    f.Field("target", target);
    f.Field("action", action);
}

void VirtualButton::OnPointerDown(const engine::PointerEventData&) { Report(true); }

void VirtualButton::OnPointerUp(const engine::PointerEventData&) { Report(false); }

void VirtualButton::Report(bool held) {
    MobilePlayerInputController* c = target.get();
    // With no target bound, presses are dropped.
    if (!c) return;
    if (action == Action::Jump) c->VirtualJumpInput(held);
    else c->VirtualSprintInput(held);
}

}  // namespace Web3MultiplayerRPG
