// Behaviour attached to a game object. The runtime calls the lifecycle in the engine's usual order:
//   Awake      once, synchronously when the component first becomes active in hierarchy (for a
//              template, after the whole tree is built and its fields bound, for every component of
//              the tree before any Start);
//   OnEnable   each time it becomes active and enabled;
//   Start      once, at the start of the first frame in which it is active and enabled;
//   Update / LateUpdate every frame while active and enabled (after Start);
//   OnDisable  when it stops being active and enabled; OnDestroy when destroyed.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Fields;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const { return owner_->transform(); }
    const std::string& name() const { return owner_->name; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Declares the fields a template may set (see engine/data/fields.h).
    virtual void Bind(Fields& /*fields*/) {}
    // Registered type name (set by the component registry); used in messages and templates.
    virtual const char* TypeName() const { return "Component"; }

    template <class T>
    T* GetComponent() const { return owner_->GetComponent<T>(); }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_->GetComponentInChildren<T>(includeInactive);
    }

    CoroutineId StartCoroutine(Routine routine);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

private:
    friend class Runtime;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    size_t slot_ = 0;             // index in the runtime's update list
};

// Deferred to the end of the frame: the object (or component) and its subtree are freed then.
void Destroy(Object* object);
// At once; handles read null afterwards. Not for use on the object whose method is running.
void DestroyImmediate(Object* object);
// Moves a root object (or the root of the given object) into the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

// Searches every loaded scene, the persisting one included, in scene then tree order. T is a component
// type or an interface that components implement.
std::vector<GameObject*> AllRootObjects();
namespace detail {
template <class T>
bool IsDestroying(const T* t) {
    if constexpr (std::is_base_of_v<Object, T>) return t->IsDestroying();
    else return dynamic_cast<const Object*>(t)->IsDestroying();
}
}  // namespace detail
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* root : AllRootObjects())
        for (T* t : root->GetComponentsInChildren<T>(includeInactive))
            if (!detail::IsDestroying(t)) out.push_back(t);
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* root : AllRootObjects())
        for (T* t : root->GetComponentsInChildren<T>(includeInactive))
            if (!detail::IsDestroying(t)) return t;
    return nullptr;
}

}  // namespace engine
