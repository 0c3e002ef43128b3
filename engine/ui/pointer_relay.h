// Hands this object's pointer press, drag and release to handlers set in code, for screens whose
// touch areas are plain rectangles (the press is taken by the nearest relay above the hit object).
//
//   relay->onDown = [this](const PointerEventData& e) { OnTouchMap(e); };
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class PointerRelay : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    COMPONENT_TYPE(PointerRelay)

    using Handler = std::function<void(const PointerEventData&)>;
    Handler onDown;
    Handler onDrag;
    Handler onUp;

    void OnPointerDown(const PointerEventData& e) override { Run(onDown, e); }
    void OnDrag(const PointerEventData& e) override { Run(onDrag, e); }
    void OnPointerUp(const PointerEventData& e) override { Run(onUp, e); }

private:
    static void Run(const Handler& handler, const PointerEventData& e) {
        if (handler) handler(e);
    }
};

}  // namespace engine
