// The animation parameter store of an object: floats (optionally damped toward a target over a
// time), bools, triggers and layer weights, keyed by the hash of their names. It draws nothing:
// pose drivers on the same object (IPoseDriver) read the parameters after every frame's updates
// and place the limbs.
//
//   int speedId = Animator::StringToHash("Speed");
//   animator->SetFloat(speedId, blend);
//   animator->SetFloat(speedId, 1.0f, 0.1f, Time::deltaTime);   // damped over 0.1 s
//   animator->SetTrigger(Animator::StringToHash("ATTACK"));
//   animator->SetLayerWeight(animator->GetLayerIndex("AttackLayer"), 1);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace engine::world {

class Animator;

// A component that turns an animator's parameters into a pose of its object's parts.
class IPoseDriver {
public:
    virtual ~IPoseDriver() = default;
    virtual void ApplyPose(Animator& animator, float deltaTime) = 0;
};

class Animator : public Component {
public:
    COMPONENT_TYPE(Animator)
    void Bind(Fields& f) override;
    void OnEnable() override;

    enum class Kind { Float, Bool, Trigger };
    struct Parameter {
        int id = 0;
        Kind kind = Kind::Float;
        float value = 0;     // a bool or a set trigger reads 1
        float velocity = 0;  // of a damped float
    };

    // Layer names in order; layer 0 is the base layer, always at weight 1.
    std::vector<std::string> layers{"Base Layer"};

    static int StringToHash(std::string_view name);

    void SetFloat(int id, float value);
    void SetFloat(int id, float target, float dampTime, float deltaTime);
    float GetFloat(int id, float fallback = 0) const;
    void SetBool(int id, bool value);
    bool GetBool(int id, bool fallback = false) const;
    void SetTrigger(int id);
    void ResetTrigger(int id);
    // Reads a trigger and clears it: a pose driver starts the triggered motion once.
    bool ConsumeTrigger(int id);
    bool HasParameter(int id) const { return Find(id) != nullptr; }

    int GetLayerIndex(std::string_view name) const;  // -1 when there is no such layer
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    const std::vector<Parameter>& parameters() const { return parameters_; }

    // Runs the pose drivers of the object; the world layer calls it after every frame's updates.
    void Evaluate(float deltaTime);

private:
    Parameter* Find(int id);
    const Parameter* Find(int id) const;
    Parameter& Slot(int id, Kind kind);

    std::vector<Parameter> parameters_;
    std::vector<float> weights_;
};

}  // namespace engine::world
