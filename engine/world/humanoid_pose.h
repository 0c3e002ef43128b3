// A procedural pose for a two-legged figure made of parts: legs and arms swing with the animator's
// speed, the body bobs, and the limbs tuck while jumping and spread while falling. Each limb object
// turns about its own origin (put it at the hip or shoulder, the mesh below it). Parameter names
// are fields, so any animator that sets a speed, a grounded flag and jump and fall flags fits.
//
//   {"type": "HumanoidPose", "leftLeg": "body/legL", "rightLeg": "body/legR",
//    "leftArm": "body/armL", "rightArm": "body/armR", "body": "body"}
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/world/animator.h"

namespace engine::world {

class HumanoidPose : public Component, public IPoseDriver {
public:
    COMPONENT_TYPE(HumanoidPose)
    void Bind(Fields& f) override;
    void ApplyPose(Animator& animator, float deltaTime) override;

    Ref<GameObject> body, leftArm, rightArm, leftLeg, rightLeg;
    std::string speedParameter = "Speed";
    std::string motionSpeedParameter = "MotionSpeed";
    std::string groundedParameter = "Grounded";
    std::string jumpParameter = "Jump";
    std::string freeFallParameter = "FreeFall";
    float strideLength = 1.4f;  // world units per step pair
    float runSpeed = 5.3f;      // speed of the widest swing
    float legSwing = 40;        // degrees
    float armSwing = 35;
    float bob = 0.06f;

private:
    struct Rest {
        Vector3 position;
        Vector3 euler;
        bool taken = false;
    };
    void Pose(GameObject* limb, Rest& rest, Vector3 turn, float lift = 0);

    float phase_ = 0;
    float air_ = 0;  // 0 on the ground, 1 in the air
    float airVelocity_ = 0;
    float time_ = 0;
    Rest bodyRest_, leftArmRest_, rightArmRest_, leftLegRest_, rightLegRest_;
};

}  // namespace engine::world
