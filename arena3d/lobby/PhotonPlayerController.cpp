/*
 * Moves and animates the avatar each frame in a fixed order: JumpAndGravity sets the vertical
 * speed from the ground state of the previous check, GroundedCheck renews that state, and Move
 * applies horizontal and vertical speed in a single step. The camera target is turned later, in
 * LateUpdate, from its own stored yaw and pitch. Start fills the jump and fall timers and asks for
 * the Web3 user, whose name and address arrive through a callback and are later handed out on a
 * click.
 */
#include "arena3d/lobby/PhotonPlayerController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arena3d/lobby/PlayerInputController.h"
#include "arena3d/common/PlayerTexts.h"
#include "arena3d/common/Web3User.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "engine/world/scalar_math.h"
#include "engine/world/transform3d.h"
#include "services/rooms/photon_network.h"
#include "services/web3/client.h"

namespace Web3MultiplayerRPG {

REGISTER_COMPONENT(PhotonPlayerController);

using engine::Time;
using engine::world::Animator;
using engine::world::Euler;
using engine::world::Transform3D;

namespace {

// t is clamped so that a long frame lands on b instead of overshooting: at a rate of 10, a frame
// of 0.1 s or more gives t = 1.
float Lerp01(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

}  // namespace

void PhotonPlayerController::Bind(engine::Fields& f) {
    f.Field("usernameLabel", usernameLabel);
    f.Field("MoveSpeed", MoveSpeed);
    f.Field("SprintSpeed", SprintSpeed);
    f.Field("RotationSmoothTime", RotationSmoothTime);
    f.Field("SpeedChangeRate", SpeedChangeRate);
    f.Field("JumpHeight", JumpHeight);
    f.Field("Gravity", Gravity);
    f.Field("JumpTimeout", JumpTimeout);
    f.Field("FallTimeout", FallTimeout);
    f.Field("Grounded", Grounded);
    f.Field("GroundedOffset", GroundedOffset);
    f.Field("GroundedRadius", GroundedRadius);
    f.Field("GroundLayers", GroundLayers);
    f.Field("CameraTarget", CameraTarget);
    f.Field("TopClamp", TopClamp);
    f.Field("BottomClamp", BottomClamp);
    f.Field("CameraAngleOverride", CameraAngleOverride);
    f.Field("LockCameraPosition", LockCameraPosition);
    f.Field("mainCamera", _mainCamera);
    f.Field("balanceAddress", balanceAddress);
}

void PhotonPlayerController::Awake() {
    // A camera set through the fields wins; the main camera is only the fallback.
    if (!_mainCamera)
        if (engine::world::Camera* camera = engine::world::Camera::main()) _mainCamera = camera->gameObject();
    photonView = GetComponent<rooms::PhotonView>();
}

void PhotonPlayerController::Start() {
    _animator = GetComponent<Animator>();
    _controller = GetComponent<engine::world::CharacterController>();
    _input = GetComponent<PlayerInputController>();
    AssignAnimationIDs();
    // The jump timer starts full, so with the default of 0.5 a jump is refused for the first half
    // second on the ground.
    _jumpTimeoutDelta = JumpTimeout;
    _fallTimeoutDelta = FallTimeout;
    UserStep();
}

void PhotonPlayerController::AssignAnimationIDs() {
    _animIDSpeed = Animator::StringToHash("Speed");
    _animIDGrounded = Animator::StringToHash("Grounded");
    _animIDJump = Animator::StringToHash("Jump");
    _animIDFreeFall = Animator::StringToHash("FreeFall");
    _animIDMotionSpeed = Animator::StringToHash("MotionSpeed");
}

// Every avatar carries the user signed in on the client that runs it.
void PhotonPlayerController::UserStep() {
    AskForWeb3User(this, [this](const std::optional<MoralisUser>& user) {
        if (!user) return;
        moralisUserName = user->username;
        rooms::PhotonNetwork::SetNickName(moralisUserName);
        if (usernameLabel) usernameLabel->SetActive(true);
        // A user without a wallet still keeps the name set above; only the address and the balance
        // query are skipped.
        if (user->ethAddress.empty()) return engine::Debug::Log("The Web3 user has no wallet address");
        moralisWalletAddress = user->ethAddress;
        engine::Debug::Log(moralisWalletAddress);
        moralisWalletAddressFormatted = FormatWalletAddress(moralisWalletAddress);
        LogPlinkoraBalances();
    });
}

void PhotonPlayerController::LogPlinkoraBalances() {
    std::shared_ptr<web3::Client> client = web3::Client::Current();
    if (!client || balanceAddress.empty()) return;
    client->GetTokenBalances(
        balanceAddress, kBalanceChainId, this,
        [](const std::vector<web3::TokenBalance>& tokens) {
            // Matching is by name, so several tokens of that name give several log lines and no
            // match gives none.
            for (const web3::TokenBalance& token : tokens)
                if (token.name == kPlinkora) engine::Debug::Log(token.balance);
        },
        [](const web3::Error& e) { engine::Debug::Log("Reading the token balances failed: " + e.Report()); });
}

void PhotonPlayerController::Update() {
    _animator = GetComponent<Animator>();
    // The steps below dereference both without a check of their own.
    if (!_controller || !_input) return;
    JumpAndGravity();
    GroundedCheck();
    Move();
}

void PhotonPlayerController::LateUpdate() { CameraRotation(); }

void PhotonPlayerController::JumpAndGravity() {
    Animator* animator = _animator.get();
    PlayerInputController& input = *_input;
    float dt = Time::deltaTime;
    if (Grounded) {
        _fallTimeoutDelta = FallTimeout;
        if (animator) {
            animator->SetBool(_animIDJump, false);
            animator->SetBool(_animIDFreeFall, false);
        }
        // Holds a small downward speed while standing. Without it gravity would add up on the
        // ground, and stepping off a ledge would begin with a fast fall.
        if (_verticalVelocity < 0.0f) _verticalVelocity = -2.0f;
        if (input.jump && _jumpTimeoutDelta <= 0.0f) {
            // The launch speed that peaks at JumpHeight: with 1.2 and -15 it is sqrt(36) = 6 units
            // per second. With a positive height, Gravity must not be positive, or the root is not
            // a number.
            _verticalVelocity = std::sqrt(JumpHeight * -2.0f * Gravity);
            if (animator) animator->SetBool(_animIDJump, true);
        }
        if (_jumpTimeoutDelta >= 0.0f) _jumpTimeoutDelta -= dt;
    } else {
        // Refilled in the air and counted down on the ground, so the wait between jumps runs from
        // the landing.
        _jumpTimeoutDelta = JumpTimeout;
        // The free-fall animation waits for FallTimeout to run out, so small drops such as stairs
        // do not trigger it.
        if (_fallTimeoutDelta >= 0.0f) _fallTimeoutDelta -= dt;
        else if (animator) animator->SetBool(_animIDFreeFall, true);
        // A jump pressed in mid-air is dropped here and not saved for the landing. The grounded
        // branch leaves the flag set, so a press during the jump timeout can still take effect
        // when it ends.
        input.jump = false;
    }
    if (_verticalVelocity < _terminalVelocity) _verticalVelocity += Gravity * dt;
}

void PhotonPlayerController::GroundedCheck() {
    glm::vec3 p = Transform3D(transform()).position();
    // The offset is subtracted, so the default -0.14 puts the centre 0.14 above the avatar's
    // position; with a radius of 0.28 the sphere reaches 0.14 below it.
    glm::vec3 sphere(p.x, p.y - GroundedOffset, p.z);
    Grounded = engine::world::Physics::CheckSphere(sphere, GroundedRadius, GroundLayers,
                                                   engine::world::QueryTriggerInteraction::Ignore);
    if (Animator* animator = _animator.get()) animator->SetBool(_animIDGrounded, Grounded);
}

void PhotonPlayerController::Move() {
    PlayerInputController& input = *_input;
    float dt = Time::deltaTime;
    float targetSpeed = input.sprint ? SprintSpeed : MoveSpeed;
    // Compares the squared length, so the limit of 1e-10 stands for a stick length of 1e-5.
    bool moving = input.move.x * input.move.x + input.move.y * input.move.y >= 1e-10f;
    if (!moving) targetSpeed = 0.0f;

    glm::vec3 velocity = _controller->velocity();
    float currentHorizontalSpeed = glm::length(glm::vec2(velocity.x, velocity.z));
    const float speedOffset = 0.1f;
    float inputMagnitude = input.analogMovement ? input.move.magnitude() : 1.0f;
    // Outside a band of 0.1 around the target the speed eases toward it, inside it snaps. From
    // rest toward 2 with full input and a 0.02 s frame, t is 0.2 and the first step gives 0.4.
    if (currentHorizontalSpeed < targetSpeed - speedOffset || currentHorizontalSpeed > targetSpeed + speedOffset) {
        _speed = Lerp01(currentHorizontalSpeed, targetSpeed * inputMagnitude, dt * SpeedChangeRate);
        _speed = engine::world::RoundHalfEven(_speed * 1000.0f) / 1000.0f;
    } else {
        _speed = targetSpeed;
    }
    // Eased separately from _speed, so the animation blend stays smooth when the speed snaps.
    _animationBlend = Lerp01(_animationBlend, targetSpeed, dt * SpeedChangeRate);

    Transform3D self(transform());
    if (moving) {
        glm::vec3 direction = glm::normalize(glm::vec3(input.move.x, 0.0f, input.move.y));
        float cameraYaw = _mainCamera ? Transform3D(_mainCamera->transform()).eulerAngles().y : 0.0f;
        // With x as the first argument the angle is measured from forward: input straight right
        // gives 90 degrees, and a camera yaw of 30 makes the heading 120.
        _targetRotation = glm::degrees(std::atan2(direction.x, direction.z)) + cameraYaw;
        // _rotationVelocity carries the turning speed from one frame to the next, so it must not
        // be reset between calls.
        float rotation = engine::world::SmoothDampAngle(self.eulerAngles().y, _targetRotation, _rotationVelocity,
                                                        RotationSmoothTime, dt);
        self.SetRotation(Euler(0.0f, rotation, 0.0f));
    }
    // Movement follows the target heading and not the smoothed one, so the avatar sets off in the
    // new direction while its body is still turning. The heading is kept when input stops, and
    // slowing down continues along it.
    glm::vec3 targetDirection = Euler(0.0f, _targetRotation, 0.0f) * engine::world::kForward;
    _controller->Move(glm::normalize(targetDirection) * (_speed * dt) + glm::vec3(0.0f, _verticalVelocity, 0.0f) * dt);

    if (Animator* animator = _animator.get()) {
        animator->SetFloat(_animIDSpeed, _animationBlend);
        animator->SetFloat(_animIDMotionSpeed, inputMagnitude);
    }
}

void PhotonPlayerController::CameraRotation() {
    if (!_input) return;
    engine::Vector2 look = _input->look;
    // The threshold applies to the squared length, so a look shorter than 0.1 is ignored.
    if (look.x * look.x + look.y * look.y >= _threshold && !LockCameraPosition) {
        _cameraTargetYaw += look.x * Time::deltaTime;
        _cameraTargetPitch += look.y * Time::deltaTime;
    }
    // The limits are the whole float range, so only the wrap acts on the yaw: 365 becomes 5.
    _cameraTargetYaw = ClampAngle(_cameraTargetYaw, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    _cameraTargetPitch = ClampAngle(_cameraTargetPitch, BottomClamp, TopClamp);
    if (CameraTarget)
        Transform3D(CameraTarget->transform()).SetRotation(Euler(_cameraTargetPitch + CameraAngleOverride, _cameraTargetYaw, 0.0f));
}

// Takes off or adds one turn at most before clamping, so an angle far outside a single turn is not
// fully wrapped. min must not exceed max, or std::clamp is undefined.
float PhotonPlayerController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return std::clamp(angle, min, max);
}

void PhotonPlayerController::OnPointerClick(const engine::PointerEventData&) {
    engine::Debug::Log("I clicked myself!");
    if (photonView && photonView->IsMine()) return;
    // An avatar without a view does not count as the own one, so handlers must accept a null view.
    if (!OnPlayerClicked.empty()) OnPlayerClicked.Invoke(photonView.get(), moralisWalletAddress, moralisWalletAddressFormatted);
    engine::Debug::Log(gameObject()->name + " Game Object Clicked!");
}

}  // namespace Web3MultiplayerRPG
