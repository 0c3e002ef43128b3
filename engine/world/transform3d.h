// The 3D reading of an object's Transform, for objects of the world (outside any canvas). The
// Transform keeps what a template sets: local position (rect "pos" and "z"), local Euler angles in
// degrees (rect "euler") and local scale; this view composes them down the parent chain in 3D.
//
//   Transform3D t(avatar->transform());
//   t.SetRotation(world::Euler(0, heading, 0));
//   t.Translate(t.forward() * speed * dt, Space::World);
//   glm::vec3 eye = Transform3D(head).TransformPoint({0, 0.1f, 0});
//
// It is a small value over the Transform pointer: make one where needed, do not keep it.
#pragma once

#include "engine/core/transform.h"
#include "engine/world/vector_math.h"

namespace engine::world {

enum class Space { Self, World };

class Transform3D {
public:
    explicit Transform3D(Transform* transform) : t_(transform) {}
    explicit Transform3D(const Transform* transform) : t_(const_cast<Transform*>(transform)) {}

    Transform* transform() const { return t_; }

    glm::vec3 localPosition() const;
    void SetLocalPosition(glm::vec3 p);
    glm::quat localRotation() const;
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 localScale() const;

    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(Euler(degrees)); }
    // Scale of the whole chain along the local axes (exact without shear).
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * kForward; }
    glm::vec3 right() const { return rotation() * kRight; }
    glm::vec3 up() const { return rotation() * kUp; }

    // Moves by `delta`, given in the object's own axes (Self) or in world axes.
    void Translate(glm::vec3 delta, Space relativeTo = Space::Self);
    // Turns by Euler angles about the object's own axes (Self) or the world axes.
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    // Turns the forward axis toward a world point; nothing when the point is the position itself.
    void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = kUp);

    glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(glm::vec3 world) const { return glm::inverse(rotation()) * world; }
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

private:
    Transform* t_;
};

}  // namespace engine::world
