// The collision world behind colliders, queries and the character mover (Bullet's collision world,
// without dynamics). Game code uses physics.h and CharacterController; this is their shared base.
#pragma once

#include <memory>
#include <optional>

#include "engine/world/collider.h"
#include "engine/world/physics.h"

namespace engine::world {

struct SweepHit {
    float distance = 0;  // along the sweep, to the first touch
    glm::vec3 normal{0};  // of the surface touched, facing the swept shape
    glm::vec3 point{0};
    Collider* collider = nullptr;
};

// An upright capsule placed by the centre of its shape.
struct CapsulePose {
    glm::vec3 center{0};
    float radius = 0.5f;
    float height = 2;
};

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    void Add(Collider* collider);
    void Remove(Collider* collider);
    // Brings every collider to its object's current pose.
    void Sync();

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                 const Collider* ignore = nullptr);
    bool CheckSphere(glm::vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers);
    // The first solid collider (not a trigger, not `ignore`) that the capsule touches while moving by
    // `motion`; surfaces it is already leaving are passed through.
    std::optional<SweepHit> SweepCapsule(const CapsulePose& capsule, glm::vec3 motion, const Collider* ignore);
    // The smallest move that takes the capsule out of the solid colliders it overlaps (zero when free).
    glm::vec3 Depenetration(const CapsulePose& capsule, const Collider* ignore);

    // Finds contacts that began since the last call and tells the handlers.
    void DispatchContacts();
    // Forgets every collider (runtime reset).
    void Clear();

    ~PhysicsWorld();

private:
    PhysicsWorld();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::world
