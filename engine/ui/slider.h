// A horizontal value control from minValue (left) to maxValue (right). The fill object's anchors
// (or a Filled image's fill amount) and the handle's anchors follow the value; pressing or dragging
// sets the value from the pointer's place along the handle's (or fill's) parent rect.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
public:
    COMPONENT_TYPE(Slider)
    void Bind(Fields& f) override;
    void OnEnable() override;

    Event<float> onValueChanged;
    Ref<GameObject> fillRect;
    Ref<GameObject> handleRect;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    // Changing the range or rounding re-clamps the value (and reports a change).
    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 canvasPos);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace engine
