// Turns the character (its parent) about its up axis with the turning stick: the stick's direction,
// not its size, sets the speed, up to `mouseSensitivity` degrees per second; a stick held less than
// 0.4 to the side (of its unit direction) does not turn. It keeps the cursor inside the window.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

class MouseLook : public engine::Component {
public:
    COMPONENT_TYPE(MouseLook)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static constexpr float kDeadZone = 0.4f;

    float mouseSensitivity = 100;
    engine::Ref<engine::GameObject> playerBody;
    engine::Vector2 joystickPosition;
    bool isMobile = false;

    void JoystickInput(engine::Vector2 position);
};
