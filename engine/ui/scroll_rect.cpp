/*
 * Moves a content object by the pointer's drag and keeps it over the viewport. Each drag event
 * moves the content and at once corrects it with BoundsOffset. LateUpdate measures the velocity
 * from how far the content really moved during the drag, and after release it lets that velocity
 * decay, glides and corrects again. The velocity and previous position are shared by these steps,
 * so the position is recorded last in each frame.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/data/fields.h"

namespace engine {

REGISTER_COMPONENT(ScrollRect);

namespace {

Rect WorldBounds(const Transform* t) {
    // Takes the extremes of all the corners, so a rotated rect yields its enclosing upright box.
    auto c = t->GetWorldCorners();
    float x0 = c[0].x, y0 = c[0].y, x1 = x0, y1 = y0;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Offset along one axis that puts [lo, hi] back over [viewLo, viewHi]; a shorter span is first
// widened to the view's length around its pivot.
float AxisOffset(float lo, float hi, float viewLo, float viewHi, float pivot) {
    // With a view of 0 to 100 and content of 20 to 60, the excess is 60. Pivot 0 widens the span
    // to 20..120, giving -20 and content at 0..60; pivot 0.5 widens it to -10..90, giving +10 and
    // content centred at 30..70.
    float excess = (viewHi - viewLo) - (hi - lo);
    if (excess > 0) {
        lo -= excess * pivot;
        hi += excess * (1 - pivot);
    }
    // The slack keeps rounding residue from counting as a gap, which would stop a glide in
    // LateUpdate.
    if (lo > viewLo + 0.001f) return viewLo - lo;
    if (hi < viewHi - 0.001f) return viewHi - hi;
    return 0;
}

}  // namespace

void ScrollRect::Bind(Fields& f) {
    f.Field("content", content);
    f.Field("viewport", viewport);
    f.Field("horizontal", horizontal);
    f.Field("vertical", vertical);
    f.Field("inertia", inertia);
    f.Field("decelerationRate", decelerationRate);
}

void ScrollRect::OnDisable() {
    // Ends a drag cut short by disabling; OnDrag is then ignored until a new OnBeginDrag.
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity_ = {};
    if (GameObject* c = content.get()) prevPosition_ = c->transform()->position().xy();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_) return;
    MoveContent(e.delta);
    // Takes back any overshoot within the same event, so the content stops at the edge while the
    // pointer goes on.
    MoveContent(BoundsOffset());
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::MoveContent(Vector2 worldDelta) {
    GameObject* c = content.get();
    if (!c) return;
    if (!horizontal) worldDelta.x = 0;
    if (!vertical) worldDelta.y = 0;
    if (worldDelta == Vector2{}) return;
    Transform* t = c->transform();
    t->SetPosition(t->position() + Vector3(worldDelta));
}

Vector2 ScrollRect::BoundsOffset() const {
    GameObject* c = content.get();
    if (!c) return {};
    const Transform* view = viewport ? viewport->transform() : transform();
    Rect v = WorldBounds(view), b = WorldBounds(c->transform());
    Vector2 pivot = c->transform()->pivot;
    return {AxisOffset(b.x, b.x + b.width, v.x, v.x + v.width, pivot.x),
            AxisOffset(b.y, b.y + b.height, v.y, v.y + v.height, pivot.y)};
}

void ScrollRect::LateUpdate() {
    GameObject* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime;
    Vector2 position = c->transform()->position().xy();
    if (dragging_) {
        // Blends towards the newest speed to smooth out jitter: a 0.02 s frame counts for a fifth,
        // and a frame of 0.1 s or more replaces the old value.
        if (inertia && dt > 0) velocity_ = Vector2::Lerp(velocity_, (position - prevPosition_) / dt, std::min(1.f, dt * 10));
    } else {
        if (dt > 0 && velocity_ != Vector2{}) {
            // Raising the rate to dt makes the decay independent of frame rate; at 0.135, about
            // 0.37 of the speed is left after half a second.
            velocity_ = velocity_ * std::pow(decelerationRate, dt);
            // The decay alone would approach zero without end, so slow movement is cut off here.
            if (velocity_.magnitude() < 1) velocity_ = {};
            MoveContent(velocity_ * dt);
        }
        // Runs even without a glide, so content that was moved or resized by other code is pulled
        // back too. Reaching an edge stops only that axis.
        Vector2 offset = BoundsOffset();
        if (offset.x != 0) velocity_.x = 0;
        if (offset.y != 0) velocity_.y = 0;
        MoveContent(offset);
    }
    prevPosition_ = c->transform()->position().xy();
}

}  // namespace engine
