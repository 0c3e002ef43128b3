// Queries against the colliders of the world, and contact events.
//
//   RaycastHit hit;
//   if (Physics::Raycast(camera->ScreenPointToRay(p), hit, 100, groundMask)) place(hit.point);
//   bool grounded = Physics::CheckSphere(feet, 0.28f, groundMask, QueryTriggerInteraction::Ignore);
//
// A component that implements IContactHandler gets OnContactBegin once when a collider of its object
// starts touching another collider (triggers included); the contact names the other collider, whose
// object's tag tells what was touched. Contacts are found at the start of every frame.
#pragma once

#include <limits>

#include "engine/world/collider.h"
#include "engine/world/vector_math.h"

namespace engine::world {

inline constexpr int kAllLayers = -1;
enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
};

struct Contact {
    Collider* collider = nullptr;  // the handler's own collider
    Collider* other = nullptr;
    glm::vec3 point{0};
};

class IContactHandler {
public:
    virtual ~IContactHandler() = default;
    virtual void OnContactBegin(const Contact& contact) = 0;
};

namespace Physics {
// The nearest collider along the ray within maxDistance.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
             int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
// Whether any collider of the layers overlaps the sphere.
bool CheckSphere(glm::vec3 center, float radius, int layerMask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
}  // namespace Physics

}  // namespace engine::world
