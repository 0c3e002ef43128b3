// The demo's character: it walks or runs forward (in its own facing) by how straight ahead the
// movement stick points, not how far: straighter than 0.65 runs, any forward lean walks, and a
// stick pulled back stands still. Space jumps, gravity pulls it down, and every press of the
// primary button swings the sword on the attack layer for 0.9 s. Its label shows the signed-in
// wallet's shortened address once a Web3 user is known; while none is, at most one question for the
// user is out, and moving never waits for it.
#pragma once

#include <string>

#include "arena3d/demo/HealthBar.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/data/registry.h"
#include "engine/world/animator.h"
#include "engine/world/character_controller.h"
#include "engine/world/world_overlay.h"

class PlayerController : public engine::Component {
public:
    COMPONENT_TYPE(PlayerController)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    static constexpr float kRunLean = 0.65f;
    static constexpr float kRunBlend = 1.0f;
    static constexpr float kWalkBlend = 0.58f;
    static constexpr float kBlendDampTime = 0.1f;
    static constexpr float kAttackSeconds = 0.9f;
    // The vertical speed kept while standing, so the mover stays pressed to the ground.
    static constexpr float kGroundedSpeed = -2.0f;

    float walkSpeed = 5;
    float runSpeed = 7;
    float jumpHeight = 3;
    int maxHealth = 25;
    engine::Ref<engine::world::WorldText> addressText;
    engine::Ref<HealthBar> healthBar;
    float moveSpeed = 10;
    glm::vec3 moveDirection{0};
    glm::vec3 velocity{0};
    float gravity = -9.81f;
    int currentHealth = 0;
    engine::Vector2 joystickPosition;
    bool isMobile = false;
    bool isAuthenticated = false;

    void JoystickInput(engine::Vector2 position);
    void Run();
    void Walk();
    void Idle();
    void Jump();
    void Die();
    engine::Routine Attack();

private:
    void AskForUser();
    void ShowAddress(const std::string& address);
    void Move();

    bool userAsked_ = false;

    engine::Ref<engine::world::CharacterController> controller_;
    engine::Ref<engine::world::Animator> animator_;
};
