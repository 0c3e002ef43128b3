// Input for tests: a script of pointer and key actions played one per frame into Input (and so into
// the EventSystem), while this object lives.
//
//   ScriptedInput in;
//   in.Tap("Canvas/panel/ok");   // press on the object's centre this frame, release the next
//   harness.Step(2);
//   in.Press({100, 200}).DragTo({300, 200}, 4).Release();
//   in.Key(KeyCode::Escape);     // key down one frame, up the next
//
// Objects are found by path from a root object ("root/child/grandchild") when the action plays, and
// aimed at the centre of their world rect; a path that finds nothing is logged and the action skipped.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

class ScriptedInput {
public:
    ScriptedInput();
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    ScriptedInput& Tap(Vector2 canvasPos);
    ScriptedInput& Tap(std::string_view objectPath);
    ScriptedInput& Press(Vector2 canvasPos);
    ScriptedInput& Press(std::string_view objectPath);
    // Moves the held pointer to the target in `steps` frames.
    ScriptedInput& DragTo(Vector2 canvasPos, int steps = 1);
    ScriptedInput& DragTo(std::string_view objectPath, int steps = 1);
    // Releases where the pointer is.
    ScriptedInput& Release();
    ScriptedInput& Key(KeyCode key);
    ScriptedInput& KeyDown(KeyCode key);
    ScriptedInput& KeyUp(KeyCode key);
    ScriptedInput& Type(std::string utf8);
    // Frames with no action.
    ScriptedInput& Wait(int frames);

    bool done() const { return steps_.empty(); }
    size_t pendingFrames() const { return steps_.size(); }

    // The centre of an object's world rect, by path from a root; false when there is no such object.
    static bool FindTarget(std::string_view objectPath, Vector2& out);

private:
    // One frame's action; it may queue nothing.
    using Step = std::function<void(ScriptedInput&)>;
    void Pump();
    ScriptedInput& Add(Step step);
    void Pointer(InputEvent::Kind kind, Vector2 at);
    ScriptedInput& KeyEvent(InputEvent::Kind kind, KeyCode key);
    ScriptedInput& PressWhere(std::function<bool(Vector2&)> where);
    ScriptedInput& DragWhere(std::function<bool(Vector2&)> where, int steps);

    std::deque<Step> steps_;
    Vector2 pointer_;
    bool pressed_ = false;
    Input::SourceId source_;
};

}  // namespace engine
