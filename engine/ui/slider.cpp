/*
 * Keeps a value within a range and mirrors it in the fill and handle objects. Value changes from
 * code and from the pointer go through Set, which clamps, stores, updates the visuals and then
 * notifies. Pointer positions are first turned into a share of the track's width. Enabling is the
 * exception: it clamps the stored value directly and raises no event.
 */
#include "engine/ui/slider.h"

#include "engine/data/fields.h"

namespace engine {

REGISTER_COMPONENT(Slider);

void Slider::Bind(Fields& f) {
    // The base must bind its own fields here, since this override replaces its Bind.
    Selectable::Bind(f);
    f.Field("minValue", minValue_);
    f.Field("maxValue", maxValue_);
    f.Field("wholeNumbers", wholeNumbers_);
    f.Field("value", value_);
    f.Field("fillRect", fillRect);
    f.Field("handleRect", handleRect);
    f.Field("onValueChanged", onValueChanged);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = ClampValue(value_);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    v = Mathf::Clamp(v, minValue_, maxValue_);
    if (wholeNumbers_) v = static_cast<float>(Mathf::RoundToInt(v));
    return v;
}

float Slider::normalizedValue() const {
    // Guards the division below against an empty or nearly empty range.
    if (std::fabs(maxValue_ - minValue_) < 1e-6f) return 0;
    return Mathf::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue_, maxValue_, Mathf::Clamp01(v))); }

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value itself is unchanged, yet its place in the range may have
    // moved. With value 5, raising the maximum from 10 to 20 moves the handle from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    // An equal value raises no event, so a listener that sets the same value again does not loop.
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    if (GameObject* fill = fillRect.get()) {
        Transform* t = fill->transform();
        t->anchorMin = {0, 0};
        // A Filled image keeps this full stretch and shows the value by its fill amount; otherwise
        // the right anchor is pulled in to n.
        t->anchorMax = {1, 1};
        Image* image = fill->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) image->fillAmount = n;
        else t->anchorMax.x = n;
    }
    if (GameObject* handle = handleRect.get()) {
        Transform* t = handle->transform();
        t->anchorMin = {n, 0};
        t->anchorMax = {n, 1};
    }
}

void Slider::SetFromPointer(Vector2 canvasPos) {
    // The handle's parent is preferred, then the fill's parent, and the slider's own rect serves
    // when neither exists.
    const Transform* area = transform();
    if (GameObject* h = handleRect.get(); h && h->parent()) area = h->parent()->transform();
    else if (GameObject* f = fillRect.get(); f && f->parent()) area = f->parent()->transform();
    Rect r = area->rect();
    if (r.width <= 0) return;
    Vector2 local = area->InverseTransformPoint(Vector3(canvasPos)).xy();
    // r.x is the left edge in the area's own space: with a left edge of -100 and a width of 200, a
    // local x of 50 gives 0.75. Points beyond either end are clamped by SetNormalizedValue.
    SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    // The base records the press, selects the object and shows the feedback before the value jumps
    // to the pointer.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
