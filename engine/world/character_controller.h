// A character mover: an upright capsule collider that Move() slides through the world by sweeps, so
// no step of any length passes through a wall or floor. It climbs ledges up to `stepOffset` while
// on the ground, walks slopes up to `slopeLimit` degrees and meets steeper ones as walls (it slides
// down them when falling), and keeps `skinWidth` away from what it touches.
//
//   flags = controller->Move(direction * speed * dt + glm::vec3(0, verticalSpeed * dt, 0));
//   if (controller->isGrounded()) ...
//   float horizontal = glm::length(glm::vec2(controller->velocity().x, controller->velocity().z));
#pragma once

#include "engine/world/collider.h"
#include "engine/world/physics_world.h"

namespace engine::world {

enum CollisionFlags { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

class CharacterController : public Collider {
public:
    COMPONENT_TYPE(CharacterController)
    void Bind(Fields& f) override;
    ColliderShape shape() const override;

    float height = 2;
    float radius = 0.5f;
    float slopeLimit = 45;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    // Moves by `motion` (world units) as far as the world allows; returns the CollisionFlags met.
    int Move(glm::vec3 motion);
    bool isGrounded() const { return grounded_; }
    // The last Move's actual displacement per second of game time.
    glm::vec3 velocity() const { return velocity_; }
    int collisionFlags() const { return flags_; }

private:
    bool Walkable(glm::vec3 normal) const;
    glm::vec3 Slide(glm::vec3 center, glm::vec3 motion, bool wallsUpright, int& flags) const;
    glm::vec3 MoveVertically(glm::vec3 center, float distance, int& flags, SweepHit* touched) const;
    glm::vec3 SurfaceBelow(glm::vec3 contact, glm::vec3 center, glm::vec3 sweepNormal) const;
    glm::vec3 Depenetrate(glm::vec3 center) const;
    glm::vec3 CapsuleCenter() const;
    float WorldRadius() const;
    float WorldHeight() const;

    bool grounded_ = false;
    glm::vec3 velocity_{0};
    int flags_ = kCollidedNone;
};

}  // namespace engine::world
