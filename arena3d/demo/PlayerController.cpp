/*
 * Moves the character from the last stick position received, plays its animations and looks up the
 * signed-in user for the address label. Update asks for the user until an address is known, then
 * moves, then starts an attack on a left click. Move picks the pace from the stick and adds a
 * separate vertical velocity, which Jump sets and gravity wears down.
 */
#include "arena3d/demo/PlayerController.h"

#include <cmath>

#include "arena3d/common/PlayerTexts.h"
#include "arena3d/common/Web3User.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "engine/world/transform3d.h"

REGISTER_COMPONENT(PlayerController);
REGISTER_METHOD_ARG(PlayerController, JoystickInput, engine::Vector2);
REGISTER_METHOD(PlayerController, Jump);

using engine::Input;
using engine::Time;
using engine::world::Animator;

namespace {

const int kSpeed = Animator::StringToHash("Speed");
const int kAttack = Animator::StringToHash("ATTACK");
const int kDie = Animator::StringToHash("DIE");
constexpr const char* kAttackLayer = "AttackLayer";

}  // namespace

void PlayerController::Bind(engine::Fields& f) {
    f.Field("walkSpeed", walkSpeed);
    f.Field("runSpeed", runSpeed);
    f.Field("jumpHeight", jumpHeight);
    f.Field("maxHealth", maxHealth);
    f.Field("addressText", addressText);
    f.Field("healthBar", healthBar);
    f.Field("gravity", gravity);
}

void PlayerController::Start() {
    currentHealth = maxHealth;
    controller_ = GetComponent<engine::world::CharacterController>();
    animator_ = GetComponentInChildren<Animator>();
    if (healthBar) healthBar->SetMaxHealth(maxHealth);
    isMobile = true;
}

void PlayerController::JoystickInput(engine::Vector2 position) { joystickPosition = position; }

// Moving never waits for the user: the label is filled whenever the answer comes.
void PlayerController::Update() {
    if (!isAuthenticated) AskForUser();
    Move();
    if (Input::GetMouseButtonDown(0)) StartCoroutine(Attack());
}

// The demo's own wallet menu may sign in at any time: ask again, one question at a time, until an
// address comes.
void PlayerController::AskForUser() {
    if (userAsked_) return;
    userAsked_ = true;
    Web3MultiplayerRPG::AskForWeb3User(
        this,
        [this](const std::optional<MoralisUser>& user) {
            // Cleared on success and on failure alike; otherwise an answer without an address
            // would end the asking.
            userAsked_ = false;
            if (user && !user->ethAddress.empty() && !isAuthenticated) ShowAddress(user->ethAddress);
        },
        [this] { userAsked_ = false; });
}

void PlayerController::ShowAddress(const std::string& address) {
    if (addressText) addressText->text = Web3MultiplayerRPG::FormatWalletAddress(address);
    // Set even when no label is bound, since this flag is what stops the questions.
    isAuthenticated = true;
}

void PlayerController::Move() {
    float dt = Time::deltaTime;
    float length = joystickPosition.magnitude();
    // The stick's direction counts, not its size: (0.3, 0.4) has length 0.5 and gives a lean of
    // 0.8. The lean also scales the direction, so the final speed is moveSpeed times 0.8. A
    // centred stick gives 0 without dividing by zero.
    float lean = length > 0 ? joystickPosition.y / length : 0;
    glm::vec3 direction = engine::world::Transform3D(transform()).TransformDirection({0, 0, lean});
    bool moving = glm::length(direction) > 0;
    if (lean > kRunLean && moving) Run();
    else if (lean > 0 && moving) Walk();
    else Idle();
    // Has to follow the choice above, which sets moveSpeed.
    moveDirection = direction * moveSpeed;

    if (Input::GetKeyDown(engine::KeyCode::Space)) Jump();
    if (!controller_) return;
    controller_->Move(moveDirection * dt);
    // Stops the fall speed from building up while standing. The test for a negative velocity
    // spares a jump begun just above, whose velocity is positive.
    if (controller_->isGrounded() && velocity.y < 0) velocity.y = kGroundedSpeed;
    velocity.y += gravity * dt;
    controller_->Move(velocity * dt);
}

void PlayerController::Run() {
    moveSpeed = runSpeed;
    if (animator_) animator_->SetFloat(kSpeed, kRunBlend, kBlendDampTime, Time::deltaTime);
}

void PlayerController::Walk() {
    moveSpeed = walkSpeed;
    if (animator_) animator_->SetFloat(kSpeed, kWalkBlend, kBlendDampTime, Time::deltaTime);
}

void PlayerController::Idle() {
    moveSpeed = 0;
    if (animator_) animator_->SetFloat(kSpeed, 0, kBlendDampTime, Time::deltaTime);
}

// The launch speed that just reaches jumpHeight, the square root of -2 * gravity * height. Gravity
// has to be negative: height 1 with gravity -9.8 gives about 4.43.
void PlayerController::Jump() { velocity.y = std::sqrt(jumpHeight * -2 * gravity); }

void PlayerController::Die() {
    if (animator_) animator_->SetTrigger(kDie);
}

// Each press runs its own routine, so the end of an earlier swing also lowers a later one's layer.
engine::Routine PlayerController::Attack() {
    if (Animator* animator = animator_.get()) {
        animator->SetLayerWeight(animator->GetLayerIndex(kAttackLayer), 1);
        animator->SetTrigger(kAttack);
    }
    co_await engine::WaitForSeconds{kAttackSeconds};
    // The animator is looked up again, as it may have gone during the wait.
    if (Animator* animator = animator_.get()) animator->SetLayerWeight(animator->GetLayerIndex(kAttackLayer), 0);
}
