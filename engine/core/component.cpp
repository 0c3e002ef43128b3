/*
 * Hands lifetime, enabling and coroutine work to the single Runtime, adding only checks for a
 * missing owner, a null object or an unchanged flag.
 */
#include "engine/core/component.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

Component::~Component() {
    // AddComponent sets owner_ just before registering, so a component without one has nothing to
    // unregister.
    if (owner_) Runtime::Get().Unregister(this);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before the component is attached, only the flag changes.
    if (owner_) Runtime::Get().OnEnabledChanged(this);
}

CoroutineId Component::StartCoroutine(Routine routine) { return Runtime::Get().StartRoutine(this, std::move(routine)); }

void Component::StopCoroutine(CoroutineId id) { Runtime::Get().StopRoutine(id); }

void Component::StopAllCoroutines() { Runtime::Get().StopRoutinesOf(this); }

void Destroy(Object* object) { Runtime::Get().MarkForDestroy(object); }

void DestroyImmediate(Object* object) { Runtime::Get().DestroyNow(object); }

void DontDestroyOnLoad(GameObject* object) {
    if (object) Runtime::Get().MoveToPersistent(object);
}

std::vector<GameObject*> AllRootObjects() {
    Runtime& runtime = Runtime::Get();
    std::vector<GameObject*> roots = runtime.ActiveScene().GetRootGameObjects();
    for (GameObject* root : runtime.PersistentScene().GetRootGameObjects()) roots.push_back(root);
    return roots;
}

}  // namespace engine
