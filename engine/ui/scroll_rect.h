// Drags its content inside the viewport (its own rect unless set), horizontally and/or vertically,
// kept so the content always covers the viewport (a smaller content stays at its pivot's side).
// After a drag the content glides on and slows down when inertia is on.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    COMPONENT_TYPE(ScrollRect)
    void Bind(Fields& f) override;
    void LateUpdate() override;
    void OnDisable() override;

    Ref<GameObject> content;
    Ref<GameObject> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    // Moves the content by a world-space offset on the enabled axes.
    void MoveContent(Vector2 worldDelta);
    // World-space offset that brings the content back inside the bounds (zero when inside).
    Vector2 BoundsOffset() const;

    bool dragging_ = false;
    Vector2 velocity_;      // world units per second
    Vector2 prevPosition_;  // content world position at the last LateUpdate
};

}  // namespace engine
