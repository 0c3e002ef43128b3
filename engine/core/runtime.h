// The frame loop and the owner of all scenes and live components. One frame (Step) runs:
//   main-thread queue -> Input hooks -> Start of new components -> Update -> PostUpdate hooks (tweens)
//   -> routines -> LateUpdate -> PostLateUpdate hooks (rendering) -> deferred destroys -> scene switch.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Scene;

enum class FrameStage { Input, PostUpdate, PostLateUpdate };

class Runtime {
public:
    static Runtime& Get();

    // Advances one frame by `unscaledDelta` real seconds (scaled by Time::timeScale for deltaTime).
    void Step(float unscaledDelta);

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    using HookId = uint64_t;
    HookId AddFrameHook(FrameStage stage, std::function<void()> hook);
    void RemoveFrameHook(HookId id);

    // Scenes. The active scene receives new root objects; the persisting scene survives loads.
    Scene& ActiveScene();
    Scene& PersistentScene();
    // Replaces the active scene by an empty one named `name`, destroying its objects (not the
    // persisting ones). Used by the scene manager, which then fills it.
    Scene& ReplaceActiveScene(const std::string& name, int buildIndex);
    // Work to run after the deferred destroys of the current frame (scene switches).
    void AtEndOfFrame(std::function<void()> work);

    // Called by Reset; facilities with global state (tweens, pointer state) register once.
    HookId AddResetHook(std::function<void()> hook);
    // Destroys every object and scene, clears routines, pending work and the main-thread queue, resets
    // Time and runs the reset hooks: a fresh runtime (tests). Frame and reset hooks stay registered.
    void Reset();

    // Used by GameObject/Component; not for game code.
    void OnBecameActive(GameObject* root);
    void OnBecameInactive(GameObject* root);
    // Adds the component to the update list and wakes it (Awake, OnEnable) if its object is active.
    void Register(Component* component);
    // Takes a freed component off every list (its destructor calls this).
    void Unregister(Component* component);
    // Runs OnEnable/OnDisable (and a first Awake) after Component::SetEnabled changed the flag.
    void OnEnabledChanged(Component* component);
    void MarkForDestroy(Object* object);
    void DestroyNow(Object* object);
    CoroutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(CoroutineId id);
    void StopRoutinesOf(const Component* owner);
    void MoveToPersistent(GameObject* root);
    size_t ActiveRoutineCount() const;

    Runtime(const Runtime&) = delete;
    ~Runtime();

private:
    Runtime();
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine
