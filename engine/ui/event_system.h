// Pointer input for the UI: the input layer feeds one pointer's samples in canvas units, and Process
// (run by an Input-stage frame hook) turns them into handler calls (see pointer_events.h):
//   down   -> enter/exit as the hovered object changes, OnPointerDown on the press handler
//   move   -> beyond dragThreshold from the press: OnBeginDrag, then OnDrag per move, on the first
//             ancestor with a drag handler. When that is not the pressed object, the pressed object
//             gets OnPointerUp there and then and loses its click (a button inside a scroll view).
//   up     -> OnPointerUp on the pressed object, OnPointerClick when the release is over the same
//             object and the press still counts as a click, then OnEndDrag when dragging.
// Hits come from the draw list walked top-down (raycaster.h); the topmost hit object and its
// ancestors are searched for handlers, so an image without handlers blocks what lies under it.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class GameObject;

class EventSystem {
public:
    // The one event system; its state is cleared by every runtime reset.
    static EventSystem& Get();
    // Starts processing queued samples every frame, in the Input stage right after the input layer's
    // own hook (Input::Install calls it). Idempotent.
    static void Install();

    float dragThreshold = 10;  // canvas units

    void PointerDown(Vector2 canvasPos);
    void PointerMove(Vector2 canvasPos);
    void PointerUp(Vector2 canvasPos);
    // Sends the events of the samples queued so far. The input layer may call it right after feeding
    // samples so they take effect in the same frame.
    void Process();

    // A raycast target lies under the last known pointer position.
    bool IsPointerOverGameObject() const;
    bool isDragging() const { return data_.dragging; }
    bool isPressed() const { return pressed_; }
    const PointerEventData& pointer() const { return data_; }

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends OnDeselect to the old selection and OnSelect to the new one.
    void SetSelectedGameObject(GameObject* object);

    // Forgets pointer, hover, press, drag and selection (runtime reset).
    void Reset();

private:
    EventSystem() = default;
    enum class SampleKind { Down, Move, Up };
    struct Sample {
        SampleKind kind;
        Vector2 position;
    };

    void HandleDown(Vector2 p);
    void HandleMove(Vector2 p);
    void HandleUp(Vector2 p);
    void ProcessDrag();
    void UpdateHover(GameObject* newEnter);
    template <class H, class F>
    void Send(GameObject* target, F call);
    void SyncData();

    std::vector<Sample> queue_;
    PointerEventData data_;
    bool pressed_ = false;
    bool hasPosition_ = false;
    Ref<GameObject> current_, enter_, press_, drag_, lastPress_, selected_;
    std::vector<Ref<GameObject>> hovered_;
    float clickTime_ = 0;
    bool selecting_ = false;
};

}  // namespace engine
