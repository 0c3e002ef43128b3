// An on-screen stick of the phone controls: pressing and dragging inside it gives a direction whose
// size grows to 1 at `range` canvas units from its centre. As a move stick it moves the own avatar;
// as the look zone it turns the camera, up to `lookSpeed` degrees per second.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/pointer_events.h"

namespace Web3MultiplayerRPG {

class MobilePlayerInputController;

class VirtualStick : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler,
                     public engine::IPointerUpHandler {
public:
    COMPONENT_TYPE(VirtualStick)
    void Bind(engine::Fields& f) override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    engine::Ref<MobilePlayerInputController> target;
    engine::Ref<engine::GameObject> handle;  // the knob, moved with the finger
    bool look = false;
    float range = 110;
    float lookSpeed = 150;

private:
    void Report(engine::Vector2 pointer);
};

}  // namespace Web3MultiplayerRPG
