// An on-screen button of the phone controls: held, it holds the avatar's jump or sprint.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/pointer_events.h"

namespace Web3MultiplayerRPG {

class MobilePlayerInputController;

class VirtualButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    COMPONENT_TYPE(VirtualButton)
    void Bind(engine::Fields& f) override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    enum class Action { Jump = 0, Sprint = 1 };
    engine::Ref<MobilePlayerInputController> target;
    Action action = Action::Jump;

private:
    void Report(bool held);
};

}  // namespace Web3MultiplayerRPG
