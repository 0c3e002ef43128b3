/*
 * Derives a 2D rectangle and its place in the world from anchors, pivot, offsets and the chain of
 * parents. Sizes and anchor points depend on the parent's rect, local matrices build on those, and
 * world values multiply the matrices up to the root. Nothing is cached, so a changed ancestor
 * shows at once and the cost grows with depth.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {
// A root has a zero parent size, so its size is sizeDelta alone.
Vector2 ParentSize(const Transform* parent) { return parent ? parent->size() : Vector2{}; }
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? p->transform() : nullptr;
}

Rect Transform::rect() const {
    const Vector2 size = ParentSize(parent()).Scale(anchorMax - anchorMin) + sizeDelta;
    // The pivot is the local origin: a parent width of 100, full anchors and sizeDelta -20 give
    // width 80, from -40 to 40 at pivot 0.5.
    const Vector2 min = Vector2{-pivot.x, -pivot.y}.Scale(size);
    return {min.x, min.y, size.x, size.y};
}

void Transform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    // Solves rect() for sizeDelta: size 80 in a parent of 100 with anchors 0.25 and 0.75 needs 30.
    const Vector2 parentSize = ParentSize(parent());
    if (horizontal)
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

Vector2 Transform::AnchorReference() const {
    const Transform* p = parent();
    if (!p) return {};
    const Rect parentRect = p->rect();
    // With anchors 0 and 1 and pivot 0.5 the reference is the parent's middle.
    const Vector2 anchor = anchorMin + (anchorMax - anchorMin).Scale(pivot);
    return parentRect.min() + parentRect.size().Scale(anchor);
}

Vector3 Transform::localPosition() const {
    const Vector2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, localZ};
}

void Transform::SetLocalPosition(Vector3 p) {
    // Uses the current anchors, pivot and parent rect; changing those later moves the object.
    anchoredPosition = p.xy() - AnchorReference();
    localZ = p.z;
}

Matrix2D Transform::LocalMatrix() const {
    return Matrix2D::TRS(localPosition().xy(), localEulerAngles.z, localScale.xy());
}

Matrix2D Transform::LocalToWorldMatrix() const {
    const Transform* p = parent();
    // The parent's matrix stands on the left, so the local transform applies first.
    return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

// Depth is not scaled or rotated in 2D: world z is the sum of the local z offsets.
Vector3 Transform::position() const {
    const Transform* p = parent();
    const Vector3 local = localPosition();
    if (!p) return local;
    const Vector2 xy = p->LocalToWorldMatrix().Apply(local.xy());
    return {xy.x, xy.y, p->position().z + local.z};
}

void Transform::SetPosition(Vector3 p) {
    const Transform* parentTransform = parent();
    if (!parentTransform) {
        SetLocalPosition(p);
        return;
    }
    // Undoes the parent's transform, mirroring position().
    const Vector2 xy = parentTransform->LocalToWorldMatrix().Inverse().Apply(p.xy());
    SetLocalPosition({xy.x, xy.y, p.z - parentTransform->position().z});
}

float Transform::eulerZ() const {
    float z = 0;
    for (const Transform* t = this; t; t = t->parent()) z += t->localEulerAngles.z;
    return z;
}

Vector3 Transform::lossyScale() const {
    Vector3 s{1, 1, 1};
    for (const Transform* t = this; t; t = t->parent())
        s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
    return s;
}

std::array<Vector3, 4> Transform::GetWorldCorners() const {
    const Rect r = rect();
    const Matrix2D m = LocalToWorldMatrix();
    const float z = position().z;
    auto world = [&](Vector2 p) {
        const Vector2 w = m.Apply(p);
        return Vector3{w.x, w.y, z};
    };
    // Corners run min, top of the left side, max, bottom of the right side, with y upward.
    return {world(r.min()), world({r.x, r.y + r.height}), world(r.max()), world({r.x + r.width, r.y})};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector2 w = LocalToWorldMatrix().Apply(local.xy());
    return {w.x, w.y, position().z + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector2 l = LocalToWorldMatrix().Inverse().Apply(world.xy());
    return {l.x, l.y, world.z - position().z};
}

}  // namespace engine
