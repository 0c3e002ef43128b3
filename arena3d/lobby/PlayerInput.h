// The avatar's action input on the desktop: keys and mouse turned into the actions of its
// PlayerInputController. WASD or the arrow keys move, Shift sprints, Space jumps, and dragging with the
// right mouse button looks around; the cursor stays free, so avatars and panels can be clicked. Like
// an action-input layer it reports a value only when it changes, so on-screen controls can drive the
// same avatar.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

namespace Web3MultiplayerRPG {

class PlayerInputController;

class PlayerInput : public engine::Component {
public:
    COMPONENT_TYPE(PlayerInput)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void Update() override;

    float lookDegreesPerUnit = 0.3f;  // turn per canvas unit of mouse drag
    // Set by the on-screen controls; then this layer never takes the avatar back for the keyboard.
    bool neverAutoSwitchControlSchemes = false;

private:
    engine::Ref<PlayerInputController> target_;
    engine::Vector2 move_, look_;
    bool sprint_ = false;
    bool dragging_ = false;
    engine::Vector2 lastMouse_;
};

}  // namespace Web3MultiplayerRPG
