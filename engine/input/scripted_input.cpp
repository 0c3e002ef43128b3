/*
 * Plays a script of input actions by queueing closures and running one each time Input pumps its
 * sources. The builder calls only append steps; targets are looked up and events queued when a
 * step's turn comes, so a script may name objects that do not exist yet. Steps share pointer_ and
 * pressed_, which let a drag start where the last pointer event ended and a release follow only a
 * press that took place.
 */
#include "engine/input/scripted_input.h"

#include <memory>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

// The source captures this, so the object must stay at one address while registered; the
// destructor removes the source.
ScriptedInput::ScriptedInput() : source_(Input::AddSource([this] { Pump(); })) {}

ScriptedInput::~ScriptedInput() { Input::RemoveSource(source_); }

// Splits at the first slash: "root/a/b" gives the root name "root" and the rest "a/b". Several
// roots may share a name, so the search goes on until one of them has the child. On failure, out
// is left untouched.
bool ScriptedInput::FindTarget(std::string_view objectPath, Vector2& out) {
    size_t slash = objectPath.find('/');
    std::string_view rootName = objectPath.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : objectPath.substr(slash + 1);
    for (GameObject* root : AllRootObjects()) {
        if (root->name != rootName) continue;
        if (GameObject* target = root->Find(rest)) {
            auto corners = target->transform()->GetWorldCorners();
            Vector2 sum;
            // The mean of the four corners is the centre even for a rotated rect: (0,0), (0,10),
            // (20,10) and (20,0) sum to (40,20), giving (10,5).
            for (const Vector3& c : corners) sum += c.xy();
            out = sum / 4;
            return true;
        }
    }
    return false;
}

void ScriptedInput::Pump() {
    if (steps_.empty()) return;
    // The step leaves the queue before it runs, so it may add steps itself, and done() no longer
    // counts it.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(*this);
}

ScriptedInput& ScriptedInput::Add(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

// The button keeps its default of 0, so scripts drive the primary button.
void ScriptedInput::Pointer(InputEvent::Kind kind, Vector2 at) {
    InputEvent e;
    e.kind = kind;
    e.position = at;
    pointer_ = at;
    Input::Queue(std::move(e));
}

namespace {
std::function<bool(Vector2&)> At(Vector2 p) {
    return [p](Vector2& out) {
        out = p;
        return true;
    };
}
std::function<bool(Vector2&)> AtObject(std::string_view path) {
    // Owns a copy of the path, since the caller's view may be gone by the time the step plays.
    return [path = std::string(path)](Vector2& out) {
        if (ScriptedInput::FindTarget(path, out)) return true;
        Debug::LogError("scripted input: no object '" + path + "'");
        return false;
    };
}
}  // namespace

ScriptedInput& ScriptedInput::PressWhere(std::function<bool(Vector2&)> where) {
    return Add([where = std::move(where)](ScriptedInput& self) {
        Vector2 p;
        // A failed lookup leaves pressed_ false, which turns the matching Release into a step that
        // queues nothing.
        if (!where(p)) return;
        self.pressed_ = true;
        self.Pointer(InputEvent::Kind::PointerDown, p);
    });
}

// Adds one step per frame, at least one. The first fixes both ends of the line and the later ones
// reuse them, so a target that moves during the drag is not followed. If the lookup fails, the
// frames still pass without events.
ScriptedInput& ScriptedInput::DragWhere(std::function<bool(Vector2&)> where, int steps) {
    struct Path {
        Vector2 from, to;
        bool ok = false;
    };
    auto path = std::make_shared<Path>();
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        Add([path, where, i, steps](ScriptedInput& self) {
            if (i == 1) {
                path->from = self.pointer_;
                path->ok = where(path->to);
            }
            // From (100,200) to (300,200) in 4 steps, x goes 150, 200, 250, 300, so the last step
            // lands on the target.
            if (path->ok) self.Pointer(InputEvent::Kind::PointerMove, Vector2::Lerp(path->from, path->to, float(i) / steps));
        });
    }
    return *this;
}

ScriptedInput& ScriptedInput::Tap(Vector2 canvasPos) { return Press(canvasPos).Release(); }
ScriptedInput& ScriptedInput::Tap(std::string_view objectPath) { return Press(objectPath).Release(); }
ScriptedInput& ScriptedInput::Press(Vector2 canvasPos) { return PressWhere(At(canvasPos)); }
ScriptedInput& ScriptedInput::Press(std::string_view objectPath) { return PressWhere(AtObject(objectPath)); }
ScriptedInput& ScriptedInput::DragTo(Vector2 canvasPos, int steps) { return DragWhere(At(canvasPos), steps); }
ScriptedInput& ScriptedInput::DragTo(std::string_view objectPath, int steps) {
    return DragWhere(AtObject(objectPath), steps);
}

ScriptedInput& ScriptedInput::Release() {
    return Add([](ScriptedInput& self) {
        if (!self.pressed_) return;
        self.pressed_ = false;
        self.Pointer(InputEvent::Kind::PointerUp, self.pointer_);
    });
}

ScriptedInput& ScriptedInput::KeyEvent(InputEvent::Kind kind, KeyCode key) {
    return Add([kind, key](ScriptedInput&) {
        InputEvent e;
        e.kind = kind;
        e.key = key;
        Input::Queue(std::move(e));
    });
}

ScriptedInput& ScriptedInput::KeyDown(KeyCode key) { return KeyEvent(InputEvent::Kind::KeyDown, key); }
ScriptedInput& ScriptedInput::KeyUp(KeyCode key) { return KeyEvent(InputEvent::Kind::KeyUp, key); }

ScriptedInput& ScriptedInput::Key(KeyCode key) { return KeyDown(key).KeyUp(key); }

// The whole string goes out as a single Text event in one frame, not one per character.
ScriptedInput& ScriptedInput::Type(std::string utf8) {
    return Add([text = std::move(utf8)](ScriptedInput&) {
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        e.text = text;
        Input::Queue(std::move(e));
    });
}

ScriptedInput& ScriptedInput::Wait(int frames) {
    // Empty steps still take a turn in Pump; a count of zero or less adds none.
    for (int i = 0; i < frames; ++i) Add([](ScriptedInput&) {});
    return *this;
}

}  // namespace engine
