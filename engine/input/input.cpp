/*
 * Turns queued input events into the button, key, pointer and touch state that game code polls.
 * Everything lives in one static State: Queue appends to it, and Frame runs the sources, clears
 * last frame's edges and applies the queue in order. Primary pointer events are also passed to the
 * EventSystem, and text edits to the focused InputField. The polling calls, Queue and AddSource go
 * through Installed, so the hooks exist before they touch the state; the cursor flags are plain
 * storage.
 */
#include "engine/input/input.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"

namespace engine {

namespace {

constexpr int kButtons = 3;
// The table is sized from the last enumerator, so a key added to KeyCode after LeftShift needs
// this line changed too, or KeyFlags will reject it.
constexpr int kKeys = static_cast<int>(KeyCode::LeftShift) + 1;

struct Flags {
    bool held = false, down = false, up = false;
};

struct State {
    bool installed = false;
    std::array<Flags, kButtons> buttons;
    std::array<Flags, kKeys> keys;
    Vector2 mouse;
    int touches = 0;
    bool cursorLocked = false;
    bool cursorConfined = false;
    std::vector<InputEvent> queue;
    std::vector<std::pair<Input::SourceId, std::function<void()>>> sources;
    Input::SourceId nextSource = 0;

    // Runs on a runtime reset. It leaves installed, sources and nextSource alone: the hooks stay
    // registered, and ids already handed out keep naming their sources.
    void Clear() {
        buttons = {};
        keys = {};
        mouse = {};
        touches = 0;
        cursorLocked = false;
        cursorConfined = false;
        queue.clear();
    }
};

State& S() {
    static State state;
    return state;
}

Flags* ButtonFlags(int button) {
    return button >= 0 && button < kButtons ? &S().buttons[button] : nullptr;
}

// Gives null for None (index 0) and for values outside the table; Press and Release ignore null,
// and the getters answer false for it.
Flags* KeyFlags(KeyCode key) {
    int i = static_cast<int>(key);
    return i > 0 && i < kKeys ? &S().keys[i] : nullptr;
}

void Press(Flags* f) {
    if (!f || f->held) return;
    f->held = f->down = true;
}

// Does nothing without a matching press, so a key let go after a reset reports no up. A press and
// release applied in the same frame leave down and up true with held false.
void Release(Flags* f) {
    if (!f || !f->held) return;
    f->held = false;
    f->up = true;
}

// A repeating Backspace goes on deleting, while a held Return submits once.
void EditFocusedField(const InputEvent& e) {
    InputField* field = InputField::Focused();
    if (!field) return;
    if (e.kind == InputEvent::Kind::Text) field->AppendText(e.text);
    else if (e.key == KeyCode::Backspace) field->Backspace();
    else if (e.key == KeyCode::Return && !e.repeat) field->Submit();
}

void Frame() {
    State& s = S();
    // The loop walks a copy because a pump may add or remove sources. One added here first runs
    // next frame.
    auto sources = s.sources;
    for (auto& [id, pump] : sources) pump();
    // Edges are cleared before the new events are applied, not after, so they stay readable until
    // the next Input stage.
    for (auto& f : s.buttons) f.down = f.up = false;
    for (auto& f : s.keys) f.down = f.up = false;

    // Taking the whole queue lets UI or field handlers queue more events without disturbing this
    // loop; those wait for the next frame.
    std::vector<InputEvent> events = std::move(s.queue);
    s.queue.clear();
    EventSystem& ui = EventSystem::Get();
    bool fed = false;
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                s.mouse = e.position;
                Press(ButtonFlags(e.button));
                if (e.button == 0) {
                    ui.PointerDown(e.position);
                    fed = true;
                }
                break;
            case InputEvent::Kind::PointerMove:
                s.mouse = e.position;
                // Only the last of a run of moves matters to the UI.
                if (i + 1 < events.size() && events[i + 1].kind == InputEvent::Kind::PointerMove) break;
                ui.PointerMove(e.position);
                fed = true;
                break;
            case InputEvent::Kind::PointerUp:
                s.mouse = e.position;
                Release(ButtonFlags(e.button));
                if (e.button == 0) {
                    ui.PointerUp(e.position);
                    fed = true;
                }
                break;
            case InputEvent::Kind::KeyDown:
                if (!e.repeat) Press(KeyFlags(e.key));
                EditFocusedField(e);
                break;
            case InputEvent::Kind::KeyUp:
                Release(KeyFlags(e.key));
                break;
            case InputEvent::Kind::Text:
                EditFocusedField(e);
                break;
            case InputEvent::Kind::FingerDown:
                ++s.touches;
                break;
            case InputEvent::Kind::FingerUp:
                // Clear may have zeroed the count while fingers were still down, so their lifts
                // must not push it below zero.
                if (s.touches > 0) --s.touches;
                break;
        }
    }
    if (fed) ui.Process();
}

State& Installed() {
    Input::Install();
    return S();
}

}  // namespace

void Input::Install() {
    State& s = S();
    // A second registration would run Frame twice per frame, and the second run would wipe the
    // edges the first had just set.
    if (s.installed) return;
    s.installed = true;
    Runtime::Get().AddFrameHook(FrameStage::Input, Frame);
    Runtime::Get().AddResetHook([] { S().Clear(); });
    EventSystem::Install();
}

bool Input::GetMouseButtonDown(int button) {
    Installed();
    Flags* f = ButtonFlags(button);
    return f && f->down;
}

bool Input::GetMouseButtonUp(int button) {
    Installed();
    Flags* f = ButtonFlags(button);
    return f && f->up;
}

bool Input::GetMouseButton(int button) {
    Installed();
    Flags* f = ButtonFlags(button);
    return f && f->held;
}

Vector2 Input::mousePosition() { return Installed().mouse; }

int Input::touchCount() { return Installed().touches; }

bool Input::GetKeyDown(KeyCode key) {
    Installed();
    Flags* f = KeyFlags(key);
    return f && f->down;
}

bool Input::GetKeyUp(KeyCode key) {
    Installed();
    Flags* f = KeyFlags(key);
    return f && f->up;
}

bool Input::GetKey(KeyCode key) {
    Installed();
    Flags* f = KeyFlags(key);
    return f && f->held;
}

void Input::Queue(InputEvent event) { Installed().queue.push_back(std::move(event)); }

void Input::SetCursorLocked(bool locked) { S().cursorLocked = locked; }

bool Input::cursorLocked() { return S().cursorLocked; }

void Input::SetCursorConfined(bool confined) { S().cursorConfined = confined; }

bool Input::cursorConfined() { return S().cursorConfined; }

Input::SourceId Input::AddSource(std::function<void()> pump) {
    State& s = Installed();
    // The counter is raised before use, so ids start at 1 and a removed id is not handed out
    // again.
    s.sources.push_back({++s.nextSource, std::move(pump)});
    return s.nextSource;
}

void Input::RemoveSource(SourceId id) {
    std::erase_if(S().sources, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
