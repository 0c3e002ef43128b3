#include "engine/world/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/world/physics_world.h"
#include "engine/world/transform3d.h"

namespace engine::world {

REGISTER_COMPONENT(CharacterController);

namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-6f;

}  // namespace

void CharacterController::Bind(Fields& f) {
    Collider::Bind(f);
    f.Field("height", height);
    f.Field("radius", radius);
    f.Field("slopeLimit", slopeLimit);
    f.Field("stepOffset", stepOffset);
    f.Field("skinWidth", skinWidth);
    f.Field("minMoveDistance", minMoveDistance);
}

ColliderShape CharacterController::shape() const { return CapsuleShape(radius, height, center); }

float CharacterController::WorldRadius() const {
    glm::vec3 s = glm::abs(Transform3D(transform()).lossyScale());
    return radius * std::max(s.x, s.z);
}

float CharacterController::WorldHeight() const {
    return std::max(height * std::fabs(Transform3D(transform()).lossyScale().y), 2 * WorldRadius());
}

glm::vec3 CharacterController::CapsuleCenter() const { return Transform3D(transform()).TransformPoint(ToGlm(center)); }

bool CharacterController::Walkable(glm::vec3 normal) const {
    return normal.y >= std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f))) - 1e-4f;
}

glm::vec3 CharacterController::Depenetrate(glm::vec3 c) const {
    CapsulePose pose{c, WorldRadius(), WorldHeight()};
    for (int i = 0; i < kSlideIterations; ++i) {
        glm::vec3 push = PhysicsWorld::Get().Depenetration(pose, this);
        if (glm::dot(push, push) < kTiny * kTiny) break;
        pose.center += push * (1 + skinWidth / glm::length(push));
    }
    return pose.center;
}

// Collide and slide: move until something is hit, then go on with what is left of the motion along
// the surface. With wallsUpright, surfaces too steep to walk count as vertical walls, so pushing
// into a steep slope never climbs it.
glm::vec3 CharacterController::Slide(glm::vec3 c, glm::vec3 motion, bool wallsUpright, int& flags) const {
    CapsulePose pose{c, WorldRadius(), WorldHeight()};
    glm::vec3 remaining = motion;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > kTiny; ++i) {
        auto hit = PhysicsWorld::Get().SweepCapsule(pose, remaining, this);
        if (!hit) {
            pose.center += remaining;
            break;
        }
        float length = glm::length(remaining);
        glm::vec3 direction = remaining / length;
        float travel = std::max(0.f, hit->distance - skinWidth);
        pose.center += direction * travel;
        remaining -= direction * travel;
        glm::vec3 n = hit->normal;
        if (!Walkable(n)) {
            flags |= kCollidedSides;
            if (wallsUpright) {
                n.y = 0;
                n = glm::length(n) > kTiny ? glm::normalize(n) : -direction;
            }
        }
        remaining -= n * glm::dot(remaining, n);
    }
    return pose.center;
}

// Straight up (distance > 0) or down; returns the new centre and reports what was met.
glm::vec3 CharacterController::MoveVertically(glm::vec3 c, float distance, int& flags, SweepHit* touched) const {
    if (std::fabs(distance) < kTiny) return c;
    CapsulePose pose{c, WorldRadius(), WorldHeight()};
    glm::vec3 motion(0, distance, 0);
    auto hit = PhysicsWorld::Get().SweepCapsule(pose, motion, this);
    if (!hit) return c + motion;
    flags |= distance > 0 ? kCollidedAbove : kCollidedBelow;
    if (touched) {
        *touched = *hit;
        if (distance < 0) touched->normal = SurfaceBelow(hit->point, c, hit->normal);
    }
    return c + glm::vec3(0, std::copysign(std::max(0.f, hit->distance - skinWidth), distance), 0);
}

// The rounded bottom meets the edge of a ledge at a slant, so the sweep's normal there looks like a
// steep slope. The surface itself is what decides: a short ray just beyond the contact, straight
// down, reads it.
glm::vec3 CharacterController::SurfaceBelow(glm::vec3 contact, glm::vec3 center, glm::vec3 sweepNormal) const {
    glm::vec3 outward(contact.x - center.x, 0, contact.z - center.z);
    if (glm::length(outward) < kTiny) return sweepNormal;
    Ray probe{contact + glm::normalize(outward) * 0.02f + glm::vec3(0, 0.05f, 0), {0, -1, 0}};
    RaycastHit hit;
    if (!PhysicsWorld::Get().Raycast(probe, hit, 0.1f, kAllLayers, QueryTriggerInteraction::Ignore, this))
        return sweepNormal;
    return hit.normal;
}

int CharacterController::Move(glm::vec3 motion) {
    if (!isActiveAndEnabled()) return kCollidedNone;
    float dt = Time::deltaTime;
    if (glm::length(motion) < minMoveDistance) {
        velocity_ = glm::vec3(0);
        return flags_ = kCollidedNone;
    }
    const glm::vec3 start = CapsuleCenter();
    glm::vec3 c = Depenetrate(start);
    glm::vec3 horizontal(motion.x, 0, motion.z);
    bool moving = glm::length(horizontal) > kTiny;
    int flags = kCollidedNone;

    if (motion.y > 0) {
        c = MoveVertically(c, motion.y, flags, nullptr);
        c = Slide(c, horizontal, true, flags);
    } else {
        // Step up, across, and back down: a ledge lower than stepOffset is climbed on the way.
        float lift = grounded_ && moving ? stepOffset : 0;
        int stepFlags = kCollidedNone;
        glm::vec3 raised = MoveVertically(c, lift, stepFlags, nullptr);
        float lifted = raised.y - c.y;
        glm::vec3 across = Slide(raised, horizontal, true, stepFlags);
        SweepHit ground;
        ground.normal = kUp;
        glm::vec3 landed = MoveVertically(across, -(lifted - motion.y), stepFlags, &ground);
        // Landing on a steep face, or on an edge higher than a step, is climbing: walk across without
        // the step instead, where such faces are walls.
        float foot = c.y - WorldHeight() / 2;
        bool onTop = (stepFlags & kCollidedBelow) && Walkable(ground.normal) && ground.point.y <= foot + stepOffset + skinWidth;
        if ((stepFlags & kCollidedBelow) && !onTop && landed.y > c.y + kTiny && lift > 0) {
            stepFlags = kCollidedNone;
            lifted = 0;
            ground.normal = kUp;
            across = Slide(c, horizontal, true, stepFlags);
            landed = MoveVertically(across, motion.y, stepFlags, &ground);
        }
        flags = stepFlags & ~kCollidedAbove;
        c = landed;
        if ((flags & kCollidedBelow) && !Walkable(ground.normal)) {
            // On a slope too steep to stand on, the rest of the fall slides down along it.
            float descended = across.y - c.y;
            glm::vec3 rest(0, -std::max(0.f, -motion.y - std::max(0.f, descended - lifted)), 0);
            rest -= ground.normal * glm::dot(rest, ground.normal);
            c = Slide(c, rest, false, flags);
        }
    }

    glm::vec3 delta = c - start;
    Transform3D t(transform());
    t.SetPosition(t.position() + delta);
    velocity_ = dt > 0 ? delta / dt : glm::vec3(0);
    grounded_ = (flags & kCollidedBelow) != 0;
    return flags_ = flags;
}

}  // namespace engine::world
