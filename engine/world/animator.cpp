/*
 * Keeps named animation values in a flat list searched by id, and lets pose drivers on the same
 * object read them. Setters go through Slot, which adds a missing entry; getters go through Find,
 * which leaves the list alone, so reading an unset id yields the caller's fallback. Evaluate then
 * hands the whole animator to each enabled driver, which pulls what it needs. Layer weights live
 * apart, in a vector that is sized on the first accepted write.
 */
#include "engine/world/animator.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/world/scalar_math.h"
#include "engine/world/world_frame.h"

namespace engine::world {

REGISTER_COMPONENT(Animator);

void Animator::Bind(Fields& f) { f.Field("layers", layers); }

void Animator::OnEnable() { WorldFrame::Install(); }

// FNV-1a: the same name gives the same id on every machine, so ids can travel over the network.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

Animator::Parameter* Animator::Find(int id) {
    for (Parameter& p : parameters_)
        if (p.id == id) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(int id) const { return const_cast<Animator*>(this)->Find(id); }

// The last setter decides the kind, while the old value stays until the caller overwrites it. The
// reference points into parameters_, so finish with it before another Slot call, which may grow
// the vector and move the entries.
Animator::Parameter& Animator::Slot(int id, Kind kind) {
    Parameter* p = Find(id);
    if (!p) {
        parameters_.push_back({id, kind, 0, 0});
        p = &parameters_.back();
    }
    p->kind = kind;
    return *p;
}

void Animator::SetFloat(int id, float value) {
    Parameter& p = Slot(id, Kind::Float);
    p.value = value;
    // Dropping the damping speed makes a later damped SetFloat start from rest at this value.
    p.velocity = 0;
}

void Animator::SetFloat(int id, float target, float dampTime, float deltaTime) {
    Parameter& p = Slot(id, Kind::Float);
    p.value = SmoothDamp(p.value, target, p.velocity, dampTime, deltaTime);
}

float Animator::GetFloat(int id, float fallback) const {
    const Parameter* p = Find(id);
    return p ? p->value : fallback;
}

void Animator::SetBool(int id, bool value) { Slot(id, Kind::Bool).value = value ? 1.f : 0.f; }

bool Animator::GetBool(int id, bool fallback) const {
    const Parameter* p = Find(id);
    return p ? p->value != 0 : fallback;
}

void Animator::SetTrigger(int id) { Slot(id, Kind::Trigger).value = 1; }

void Animator::ResetTrigger(int id) { Slot(id, Kind::Trigger).value = 0; }

bool Animator::ConsumeTrigger(int id) {
    Parameter* p = Find(id);
    // The kind check keeps a bool or float stored under the same id from being consumed as a
    // trigger.
    if (!p || p->kind != Kind::Trigger || p->value == 0) return false;
    p->value = 0;
    return true;
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer == 0) return 1;
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return 0;
    // weights_ can be shorter than layers, for example before the first SetLayerWeight; such
    // layers read as 0.
    return layer < static_cast<int>(weights_.size()) ? weights_[layer] : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // GetLayerIndex's -1 for an unknown name ends here, so the two calls can be chained without a
    // check.
    if (layer <= 0 || layer >= static_cast<int>(layers.size())) return;
    if (weights_.size() < layers.size()) weights_.resize(layers.size(), 0);
    weights_[layer] = std::clamp(weight, 0.f, 1.f);
}

void Animator::Evaluate(float deltaTime) {
    for (auto& c : gameObject()->components()) {
        // IPoseDriver is not a Component, so only a dynamic_cast can find it from the component
        // pointer.
        auto* driver = dynamic_cast<IPoseDriver*>(c.get());
        if (!driver || !c->isActiveAndEnabled()) continue;
        // The try sits inside the loop so that a driver throwing a std::exception is logged and
        // the drivers after it still run.
        try {
            driver->ApplyPose(*this, deltaTime);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("pose driver on '") + c->name() + "' threw: " + e.what());
        }
    }
}

}  // namespace engine::world
