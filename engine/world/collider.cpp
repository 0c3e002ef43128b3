/*
 * Turns each collider component into a plain ColliderShape and keeps the physics world's list of
 * colliders in step with their enabled state. OnEnable adds the collider and OnDisable removes it.
 * Shapes are built afresh from the fields at each call, so a changed size or centre shows in the
 * next shape().
 */
#include "engine/world/collider.h"

#include "engine/data/fields.h"
#include "engine/world/physics_world.h"

namespace engine::world {

REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(SphereCollider);
REGISTER_COMPONENT(CapsuleCollider);
REGISTER_COMPONENT(PlaneCollider);

// PhysicsWorld is given a bare pointer, so removal is repeated here for a collider destroyed
// without a prior OnDisable.
Collider::~Collider() { PhysicsWorld::Get().Remove(this); }

void Collider::Bind(Fields& f) {
    f.Field("isTrigger", isTrigger);
    f.Field("center", center);
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(this); }

void Collider::OnDisable() { PhysicsWorld::Get().Remove(this); }

bool Collider::InLayers(int layerMask) const {
    int layer = gameObject()->layer;
    // The range test comes first because shifting by a negative count or by 32 and more is
    // undefined. Layer 3 with mask 8 gives 8 >> 3 & 1 = 1, a match.
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) >> layer & 1u);
}

void BoxCollider::Bind(Fields& f) {
    Collider::Bind(f);
    f.Field("size", size);
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = ToGlm(size) * 0.5f;
    s.center = ToGlm(center);
    return s;
}

void SphereCollider::Bind(Fields& f) {
    Collider::Bind(f);
    f.Field("radius", radius);
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    s.center = ToGlm(center);
    return s;
}

void CapsuleCollider::Bind(Fields& f) {
    Collider::Bind(f);
    f.Field("radius", radius);
    f.Field("height", height);
}

ColliderShape CapsuleShape(float radius, float height, Vector3 center) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.center = ToGlm(center);
    return s;
}

ColliderShape CapsuleCollider::shape() const { return CapsuleShape(radius, height, center); }

void PlaneCollider::Bind(Fields& f) {
    Collider::Bind(f);
    f.Field("size", size);
}

ColliderShape PlaneCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = {size.x / 2, kThickness / 2, size.y / 2};
    // Sinking the box by half its thickness puts its top face exactly at center: with a thickness
    // of 1 it spans y from -1 to 0.
    s.center = ToGlm(center) - glm::vec3(0, kThickness / 2, 0);
    return s;
}

}  // namespace engine::world
