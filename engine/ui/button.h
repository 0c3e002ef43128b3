// A clickable control: onClick runs when a press is released over the same button, unless a drag
// taken by an enclosing scroll view (or any other drag handler above it) cancelled the press.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    COMPONENT_TYPE(Button)
    void Bind(Fields& f) override;

    Event<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
