// An on-screen stick: pressing and dragging inside it gives a direction whose size grows to 1 at
// `range` canvas units from its centre, reported through `onValueChanged` (a move stick's value as
// it is; a look zone's with y turned down and scaled to `lookSpeed` degrees per second). Keys can
// push it too (Push), so the knob shows what the keyboard does.
//
//   {"type": "VirtualStick", "handle": "knob",
//    "onValueChanged": [{"target": "Player", "method": "PlayerController.JoystickInput"}]}
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/registry.h"
#include "engine/ui/pointer_events.h"

namespace Web3MultiplayerRPG {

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

    engine::Event<engine::Vector2> onValueChanged;
    engine::Ref<engine::GameObject> handle;  // the knob, moved with the finger
    bool look = false;
    float range = 110;
    float lookSpeed = 150;

    // Sets the stick to a value (its size at most 1) as a finger would; ignored while a finger holds it.
    void Push(engine::Vector2 value);
    bool held() const { return held_; }

private:
    void Report(engine::Vector2 offset);
    bool held_ = false;
};

}  // namespace Web3MultiplayerRPG
