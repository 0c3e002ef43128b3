// Internals of the runtime shared by its source files (frame loop, lifecycle, routines); not an API.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

namespace detail {
// Removes `object` from `list` and hands back its ownership (empty when it is not there).
std::unique_ptr<GameObject> TakeFrom(std::vector<std::unique_ptr<GameObject>>& list, const GameObject* object);
}  // namespace detail

struct Runtime::State {
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;

    // Every registered component in registration order; freed ones leave a null slot until the frame ends.
    std::vector<Component*> updates;
    size_t holes = 0;
    std::vector<Ref<Component>> startQueue;  // awoken, not yet started
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<std::function<void()>> endOfFrame;

    struct Hook {
        HookId id;
        FrameStage stage;
        std::function<void()> fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Hook>> frameHooks;
    std::vector<std::function<void()>> resetHooks;
    HookId nextHookId = 0;

    // Components whose method runs now, innermost last; an entry turns null when that component is freed.
    std::vector<Component*> callStack;
    // Objects whose teardown (OnDisable/OnDestroy walk) is in progress.
    std::vector<Object*> tearing;

    struct RoutineLevel {
        Routine::Handle handle;
        int64_t waitFrame = 0;  // frame in which the current wait was set
        double remaining = 0;   // seconds left on a timed wait
    };
    struct RoutineEntry {
        CoroutineId id = 0;
        Component* owner = nullptr;
        std::vector<RoutineLevel> stack;  // outermost first; the last level is the one running or waiting
        bool running = false;
        bool stopped = false;
    };
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    CoroutineId nextRoutineId = 0;

    bool inStep = false;
    double scaledTime = 0;
    double unscaledTime = 0;

    // Runs one component method; an exception is logged with the component's type and the call.
    template <class F>
    void Call(Component* component, const char* what, F&& fn) {
        callStack.push_back(component);
        struct Pop {
            std::vector<Component*>& stack;
            ~Pop() { stack.pop_back(); }
        } pop{callStack};
        try {
            fn();
        } catch (const std::exception& e) {
            ReportError(what, e.what());
        } catch (...) {
            ReportError(what, "unknown exception");
        }
    }
    // Logs for the innermost running component.
    void ReportError(const char* what, const std::string& message) const;

    // Lifecycle (lifecycle.cpp).
    void Wake(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void ActivateComponent(Component* c);
    void Activate(GameObject* object);
    void Deactivate(GameObject* object);
    void MarkForDestroy(Object* object);
    void DestroyNow(Object* object);
    void Unregister(Component* c);
    void DestroyAllIn(Scene& scene);

    // Frame stages (runtime.cpp).
    void RunHooks(FrameStage stage);
    void StartPending();
    void CallAll(const char* what, void (Component::*method)());
    template <class F>
    void Broadcast(const char* what, F&& call);
    void FlushDestroys();
    void RunEndOfFrame();
    void Compact();

    // Routines (routines.cpp).
    CoroutineId StartRoutine(Component* owner, Routine routine);
    void RunRoutines();
    void Drive(RoutineEntry& entry, int64_t frame, bool inStage);
    bool WaitIsOver(RoutineEntry& entry);
    void Stop(RoutineEntry& entry);
    void StopRoutinesOf(const Component* owner);
    void DestroyFrames(RoutineEntry& entry);
    void ClearRoutines();
};

}  // namespace engine
