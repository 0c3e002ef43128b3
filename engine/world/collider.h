// Colliders of the world: shapes on objects that rays, overlap tests, the character mover and
// contact events see. A collider joins the physics world while it is active and enabled and follows
// its object's position, rotation and scale at every query. Layers are the object's `layer` (0-31);
// queries take a mask of layers. Triggers are seen by rays and contact events but never block a
// mover.
//
//   {"type": "BoxCollider", "size": [4, 1, 4], "center": [0, 0.5, 0]}
//   {"type": "SphereCollider", "radius": 0.5, "isTrigger": true}
//   {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}
//   {"type": "PlaneCollider", "size": [40, 40]}       // flat ground through the object, facing up
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/world/vector_math.h"

namespace engine::world {

// A collider's shape in its object's own axes, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0.5f};  // Box
    float radius = 0.5f;          // Sphere, Capsule
    float height = 2;             // Capsule: end to end along y, caps included
    glm::vec3 center{0};          // offset of the shape's centre
};

// An upright capsule's shape.
ColliderShape CapsuleShape(float radius, float height, Vector3 center);

class Collider : public Component {
public:
    ~Collider() override;
    void Bind(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    bool isTrigger = false;
    Vector3 center{0, 0, 0};

    virtual ColliderShape shape() const = 0;
    // Whether a query with this layer mask sees the collider.
    bool InLayers(int layerMask) const;
};

class BoxCollider : public Collider {
public:
    COMPONENT_TYPE(BoxCollider)
    void Bind(Fields& f) override;
    ColliderShape shape() const override;
    Vector3 size{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    COMPONENT_TYPE(SphereCollider)
    void Bind(Fields& f) override;
    ColliderShape shape() const override;
    float radius = 0.5f;
};

// Upright capsule (along the object's y axis).
class CapsuleCollider : public Collider {
public:
    COMPONENT_TYPE(CapsuleCollider)
    void Bind(Fields& f) override;
    ColliderShape shape() const override;
    float radius = 0.5f;
    float height = 2;
};

// A flat rectangle in the object's x-z plane, solid below: ground that a fast fall cannot pass.
class PlaneCollider : public Collider {
public:
    COMPONENT_TYPE(PlaneCollider)
    void Bind(Fields& f) override;
    ColliderShape shape() const override;
    Vector2 size{10, 10};
    static constexpr float kThickness = 1;
};

}  // namespace engine::world
