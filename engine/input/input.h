// Polled input state, updated once per frame at the Input stage from the events queued since the
// previous frame:
//   if (Input::GetMouseButtonDown(0)) press(Input::mousePosition());
//   if (Input::GetKeyUp(KeyCode::Escape)) back();
// Down and Up read true for exactly the frame in which the event was applied. Pointer events of the
// primary button go on to the EventSystem (canvas units), typed text and Backspace/Return to the
// focused InputField. Events come from the window (sdl_input.h) or from a ScriptedInput in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, FingerDown, FingerUp };
    Kind kind = Kind::PointerMove;
    Vector2 position;  // canvas units, for pointer events
    int button = 0;    // 0 primary, 1 secondary, 2 middle
    KeyCode key = KeyCode::None;
    std::string text;  // UTF-8, for Text
    bool repeat = false;  // a held key repeating: edits text, changes no polled state
};

class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vector2 mousePosition();  // canvas units
    static int touchCount();
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);

    // Queued for the next Input stage.
    static void Queue(InputEvent event);

    // A locked cursor is hidden and held in the window (the window layer applies it).
    static void SetCursorLocked(bool locked);
    static bool cursorLocked();
    // A confined cursor stays visible but cannot leave the window.
    static void SetCursorConfined(bool confined);
    static bool cursorConfined();

    // Something that queues events right before they are applied each frame (a scripted source).
    using SourceId = uint64_t;
    static SourceId AddSource(std::function<void()> pump);
    static void RemoveSource(SourceId id);

    // Registers the frame and reset hooks; the other calls do it on first use.
    static void Install();
};

}  // namespace engine
