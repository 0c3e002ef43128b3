/*
 * Computes world poses afresh on each call by walking up the parents, so nothing is cached that
 * could go stale. World setters first convert into the parent's space and then store local values;
 * rotations are stored as Euler angles, so a quaternion set here is read back through that
 * conversion.
 */
#include "engine/world/transform3d.h"

namespace engine::world {

namespace {

glm::mat4 LocalMatrix(const Transform& t) {
    return TRS(ToGlm(t.localPosition()), Euler(ToGlm(t.localEulerAngles)), ToGlm(t.localScale));
}

}  // namespace

glm::vec3 Transform3D::localPosition() const { return ToGlm(t_->localPosition()); }

void Transform3D::SetLocalPosition(glm::vec3 p) { t_->SetLocalPosition(ToVector3(p)); }

glm::quat Transform3D::localRotation() const { return Euler(ToGlm(t_->localEulerAngles)); }

void Transform3D::SetLocalRotation(const glm::quat& q) { t_->localEulerAngles = ToVector3(EulerAngles(q)); }

glm::vec3 Transform3D::localScale() const { return ToGlm(t_->localScale); }

glm::mat4 Transform3D::localToWorldMatrix() const {
    glm::mat4 m = LocalMatrix(*t_);
    // Each parent multiplies from the left, so a point goes through the local matrix first and the
    // root's last.
    for (const Transform* p = t_->parent(); p; p = p->parent()) m = LocalMatrix(*p) * m;
    return m;
}

glm::vec3 Transform3D::position() const {
    const Transform* parent = t_->parent();
    glm::vec3 local = localPosition();
    if (!parent) return local;
    return glm::vec3(Transform3D(parent).localToWorldMatrix() * glm::vec4(local, 1));
}

void Transform3D::SetPosition(glm::vec3 p) {
    const Transform* parent = t_->parent();
    // Inverts the parent's matrix, so no scale up the chain may be 0.
    if (parent) p = glm::vec3(Transform3D(parent).worldToLocalMatrix() * glm::vec4(p, 1));
    SetLocalPosition(p);
}

glm::quat Transform3D::rotation() const {
    glm::quat q = localRotation();
    for (const Transform* p = t_->parent(); p; p = p->parent()) q = Euler(ToGlm(p->localEulerAngles)) * q;
    return q;
}

void Transform3D::SetRotation(const glm::quat& q) {
    const Transform* parent = t_->parent();
    // Takes the parents' turn off first: under a parent heading 90 degrees, a world heading of 120
    // is stored as 30.
    SetLocalRotation(parent ? glm::inverse(Transform3D(parent).rotation()) * q : q);
}

glm::vec3 Transform3D::lossyScale() const {
    glm::vec3 s = localScale();
    for (const Transform* p = t_->parent(); p; p = p->parent()) s *= ToGlm(p->localScale);
    return s;
}

void Transform3D::Translate(glm::vec3 delta, Space relativeTo) {
    // TransformDirection only rotates, so the object's scale does not stretch the distance moved.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform3D::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    glm::quat turn = Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation() * turn);
    else SetRotation(turn * rotation());
}

void Transform3D::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    glm::vec3 direction = worldPoint - position();
    // Compares the squared length, so points nearer than 1e-6 give no direction and leave the
    // rotation alone.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, worldUp));
}

glm::vec3 Transform3D::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform3D::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}

}  // namespace engine::world
