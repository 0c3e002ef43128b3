/*
 * Drives a figure's limbs from animator parameters by formula instead of stored clips. ApplyPose
 * reads the parameters, advances a stride phase and a smoothed airborne amount, and mixes them
 * into angles that Pose adds to each limb's rest pose. Phase, air and time carry over between
 * calls, so it should run once per frame.
 */
#include "engine/world/humanoid_pose.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"
#include "engine/world/scalar_math.h"

namespace engine::world {

REGISTER_COMPONENT(HumanoidPose);

namespace {

constexpr float kTau = 6.28318530718f;

}  // namespace

void HumanoidPose::Bind(Fields& f) {
    f.Field("body", body);
    f.Field("leftArm", leftArm);
    f.Field("rightArm", rightArm);
    f.Field("leftLeg", leftLeg);
    f.Field("rightLeg", rightLeg);
    f.Field("speedParameter", speedParameter);
    f.Field("motionSpeedParameter", motionSpeedParameter);
    f.Field("groundedParameter", groundedParameter);
    f.Field("jumpParameter", jumpParameter);
    f.Field("freeFallParameter", freeFallParameter);
    f.Field("strideLength", strideLength);
    f.Field("runSpeed", runSpeed);
    f.Field("legSwing", legSwing);
    f.Field("armSwing", armSwing);
    f.Field("bob", bob);
}

void HumanoidPose::Pose(GameObject* limb, Rest& rest, Vector3 turn, float lift) {
    if (!limb) return;
    Transform* t = limb->transform();
    // The rest pose is taken on the first call and each later turn is added to it, so angles do
    // not pile up from frame to frame.
    if (!rest.taken) rest = {t->localPosition(), t->localEulerAngles, true};
    t->localEulerAngles = {rest.euler.x + turn.x, rest.euler.y + turn.y, rest.euler.z + turn.z};
    t->SetLocalPosition({rest.position.x, rest.position.y + lift, rest.position.z});
}

void HumanoidPose::ApplyPose(Animator& animator, float dt) {
    float speed = std::max(0.f, animator.GetFloat(Animator::StringToHash(speedParameter)));
    float motion = animator.GetFloat(Animator::StringToHash(motionSpeedParameter), 1);
    bool grounded = animator.GetBool(Animator::StringToHash(groundedParameter), true);
    bool jumping = animator.GetBool(Animator::StringToHash(jumpParameter));
    bool falling = animator.GetBool(Animator::StringToHash(freeFallParameter));
    time_ += dt;
    // One strideLength of travel is one full cycle: speed 1.4 with stride 1.4 and motion 1 takes a
    // second. Wrapping keeps the phase small, which preserves float precision.
    if (strideLength > 0) phase_ = Repeat(phase_ + dt * speed * std::max(motion, 0.f) / strideLength * kTau, kTau);
    air_ = SmoothDamp(air_, grounded && !jumping && !falling ? 0.f : 1.f, airVelocity_, 0.08f, dt);

    // Swing grows with speed and fades out in the air: on the ground, 2.65 at a runSpeed of 5.3
    // gives 0.5. The 0.01 floor avoids dividing by zero.
    float gait = std::clamp(speed / std::max(runSpeed, 0.01f), 0.f, 1.f) * (1 - air_);
    float swing = std::sin(phase_);
    float breathe = std::sin(time_ * 2.2f) * (1 - gait) * (1 - air_);
    float spread = air_ * (falling ? 70.f : 25.f);
    float tuck = air_ * (jumping ? 30.f : 10.f);

    Pose(leftLeg.get(), leftLegRest_, {swing * legSwing * gait - tuck, 0, 0});
    Pose(rightLeg.get(), rightLegRest_, {-swing * legSwing * gait + tuck * 0.5f, 0, 0});
    // Each arm takes the opposite sign to the leg on its side, as in a natural walk.
    Pose(leftArm.get(), leftArmRest_, {-swing * armSwing * gait, 0, -spread - 3 * breathe});
    Pose(rightArm.get(), rightArmRest_, {swing * armSwing * gait, 0, spread + 3 * breathe});
    // |cos| peaks where the sine is zero, so the body is highest as the legs pass each other,
    // twice per cycle.
    Pose(body.get(), bodyRest_, {4 * gait, 0, 0}, std::fabs(std::cos(phase_)) * bob * gait + 0.01f * breathe);
}

}  // namespace engine::world

