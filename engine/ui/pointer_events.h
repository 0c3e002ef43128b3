// Pointer events sent by the EventSystem, and the handler interfaces a component implements to get
// them. The system searches the hit object and then its ancestors for the first object with an
// active, enabled component implementing the interface, and calls every such component of it.
#pragma once

#include "engine/core/math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vector2 position;       // canvas units
    Vector2 pressPosition;  // where the current press began
    Vector2 delta;          // movement since the previous pointer sample
    GameObject* pointerCurrentRaycast = nullptr;  // topmost hit object under the pointer
    GameObject* pointerEnter = nullptr;           // object the pointer is over (hover)
    GameObject* pointerPress = nullptr;           // object that took the down (nulled when a drag elsewhere takes over)
    GameObject* pointerDrag = nullptr;            // object taking the drag
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;  // presses in quick succession on the same object
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
// Selection: a press on an object that does not take selection deselects the current one (this is
// how a text field loses focus when the player taps elsewhere).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
