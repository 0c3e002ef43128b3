// Keyboard and mouse on the demo's two on-screen sticks, so the desktop plays exactly as the phone
// does and the knobs show it: W or Up walks (the stick leant to the side enough to walk), with Shift
// it runs (straight ahead), S or Down pulls back; A/D or Left/Right turn, and so does dragging with
// the right mouse button. A stick held by a finger is left alone.
#pragma once

#include "arena3d/common/VirtualStick.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"

class DesktopStickInput : public engine::Component {
public:
    COMPONENT_TYPE(DesktopStickInput)
    void Bind(engine::Fields& f) override;
    void Update() override;

    engine::Ref<Web3MultiplayerRPG::VirtualStick> moveStick;
    engine::Ref<Web3MultiplayerRPG::VirtualStick> turnStick;
    // Where W puts the stick: 53 degrees off straight ahead, so the character walks at 0.6 of its pace.
    engine::Vector2 walkStick{0.8f, 0.6f};
    float dragTurnUnits = 0.5f;  // canvas units of right-drag a frame that turn

private:
    engine::Vector2 MoveFromKeys() const;
    float TurnFromKeysAndMouse();
    static void Send(Web3MultiplayerRPG::VirtualStick* stick, engine::Vector2 value, engine::Vector2& last);

    engine::Vector2 lastMove_, lastTurn_;
    bool dragging_ = false;
    float lastMouseX_ = 0;
};
