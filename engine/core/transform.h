// Placement of a game object. Every object carries rect layout (anchors, pivot, anchored position,
// size delta) so UI objects and plain objects share one type; objects outside a canvas keep the
// defaults (centred anchors, zero size) and use localPosition directly.
#pragma once

#include <array>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    // Rect layout, in the parent's rect space.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // pivot position relative to the anchor reference point
    Vector2 sizeDelta{0, 0};         // size minus the anchors' span of the parent rect
    float localZ = 0;

    Vector3 localScale{1, 1, 1};
    Vector3 localEulerAngles{0, 0, 0};  // degrees; 2D uses z

    // Local position (of the pivot, in the parent's local space) derived from the rect layout.
    Vector3 localPosition() const;
    void SetLocalPosition(Vector3 p);
    // World position of the pivot (canvas units for UI objects).
    Vector3 position() const;
    void SetPosition(Vector3 p);
    float eulerZ() const;  // world rotation about z, degrees
    Vector3 lossyScale() const;

    // The rect in the object's own local space (its min corner is -pivot * size).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    void SetSizeWithCurrentAnchors(bool horizontal, float size);
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vector3, 4> GetWorldCorners() const;

    Matrix2D LocalMatrix() const;
    Matrix2D LocalToWorldMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    Vector2 AnchorReference() const;  // anchor reference point in the parent's local space
    GameObject* owner_;
};

}  // namespace engine
