// Activation, registration and destruction of game objects and components.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime_state.h"

namespace engine {

namespace {

// Gives a component's object, or the game object itself. Any other kind yields null, so the parent
// walk in Within ends at once.
const GameObject* HolderOf(const Object* object) {
    if (auto* c = dynamic_cast<const Component*>(object)) return c->gameObject();
    return dynamic_cast<const GameObject*>(object);
}

// True when `inner` is `outer` or lies in its subtree (a component lies in its object's subtree).
bool Within(const Object* inner, const Object* outer) {
    if (inner == outer) return true;
    // Nothing lies below a component, so as outer it matches only itself.
    if (!dynamic_cast<const GameObject*>(outer)) return false;
    for (const GameObject* o = HolderOf(inner); o; o = o->parent())
        if (o == outer) return true;
    return false;
}

}  // namespace

void Runtime::State::ReportError(const char* what, const std::string& message) const {
    // The innermost running component is the one that threw. Its entry is null if Unregister
    // dropped it during the call, so its type and path can no longer be read.
    const Component* c = callStack.empty() ? nullptr : callStack.back();
    std::string text = c ? std::string(c->TypeName()) : std::string("(destroyed component)");
    text += ".";
    text += what;
    if (c) text += " on '" + c->gameObject()->PathFromRoot() + "'";
    text += " threw: " + message;
    Debug::LogError(text);
}

void Runtime::State::Wake(Component* c) {
    // Set before the call, so activation re-entered from inside Awake does not wake the component
    // twice. Queuing first also puts it ahead of components that its own Awake wakes.
    c->awoken_ = true;
    startQueue.emplace_back(c);
    Call(c, "Awake", [c] { c->Awake(); });
}

void Runtime::State::Enable(Component* c) {
    // Set before the hook runs, so if OnEnable deactivates the object, Deactivate sees the flag
    // and still sends the matching OnDisable.
    c->enabledCalled_ = true;
    Call(c, "OnEnable", [c] { c->OnEnable(); });
}

void Runtime::State::Disable(Component* c) {
    c->enabledCalled_ = false;
    Call(c, "OnDisable", [c] { c->OnDisable(); });
}

// Callers check that the object is active, since Awake is not gated here and runs even for a
// disabled component. The hierarchy is tested again before Enable because Awake may have
// deactivated the object.
void Runtime::State::ActivateComponent(Component* c) {
    if (!c->awoken_) Wake(c);
    if (c->enabled_ && !c->enabledCalled_ && c->owner_->activeInHierarchy()) Enable(c);
}

// Callbacks may add, move or deactivate objects, so every step re-reads the lists and the state.
void Runtime::State::Activate(GameObject* object) {
    if (!object->activeInHierarchy()) return;
    for (size_t i = 0; i < object->components_.size(); ++i) {
        // A callback may have switched the object off. Its remaining components then stay
        // untouched until the next activation.
        if (!object->activeInHierarchy()) return;
        ActivateComponent(object->components_[i].get());
    }
    for (size_t i = 0; i < object->children_.size(); ++i) Activate(object->children_[i].get());
}

// Expects the active flag to be changed already: while the object still counts as active, the loop
// returns at its first component. The same test stops the walk when an OnDisable switches the
// object back on.
void Runtime::State::Deactivate(GameObject* object) {
    for (size_t i = 0; i < object->components_.size(); ++i) {
        if (object->activeInHierarchy()) return;
        Component* c = object->components_[i].get();
        if (c->enabledCalled_) Disable(c);
        // Applies to disabled components too, because switching off a component alone leaves its
        // routines running.
        StopRoutinesOf(c);
    }
    for (size_t i = 0; i < object->children_.size(); ++i) {
        GameObject* child = object->children_[i].get();
        // A child that is inactive by its own flag was already off before this change, so its
        // subtree is skipped.
        if (child->activeSelf_) Deactivate(child);
    }
}

// Flags the whole subtree at once but queues just its top, since freeing that frees the rest. An
// object already flagged is not queued again.
void Runtime::State::MarkForDestroy(Object* object) {
    if (!object || object->destroying_) return;
    struct Mark {
        static void Tree(GameObject* o) {
            o->destroying_ = true;
            for (auto& c : o->components_) c->destroying_ = true;
            for (auto& child : o->children_) Tree(child.get());
        }
    };
    if (auto* go = dynamic_cast<GameObject*>(object))
        Mark::Tree(go);
    else
        object->destroying_ = true;
    pendingDestroy.emplace_back(object);
}

void Runtime::State::Unregister(Component* c) {
    // The slot is nulled, not erased, so the indices stored in other components stay valid. A
    // second call finds null there and does not count the hole twice.
    if (c->slot_ < updates.size() && updates[c->slot_] == c) {
        updates[c->slot_] = nullptr;
        ++holes;
    }
    // Keeps the depth of the call stack while making sure ReportError never reads a freed
    // component.
    std::replace(callStack.begin(), callStack.end(), c, static_cast<Component*>(nullptr));
    StopRoutinesOf(c);
}

// Tears down in two passes: hooks run over the whole subtree first, then handles are cleared, so
// an OnDestroy can still reach its relatives through Ref. Memory is freed last.
void Runtime::State::DestroyNow(Object* object) {
    if (!object) return;
    for (const Object* t : tearing)
        if (Within(object, t)) return;  // already on its way out
    // Freeing a subtree whose teardown or method is still running would pull the floor away: defer it.
    for (const Object* t : tearing) {
        if (Within(t, object)) {
            MarkForDestroy(object);
            return;
        }
    }
    // For example, a component whose running method destroys its own grandparent lies within that
    // subtree, so the grandparent is only marked here.
    for (const Component* running : callStack) {
        if (running && Within(running, object)) {
            MarkForDestroy(object);
            return;
        }
    }

    // Parent first: an object's components get OnDisable/OnDestroy before its children's.
    struct Walk {
        static void Farewell(State& s, Component* c) {
            if (c->enabledCalled_) s.Disable(c);
            // A component that never woke gets no OnDestroy.
            if (c->awoken_) s.Call(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
        static void Farewells(State& s, GameObject* o) {
            for (size_t i = 0; i < o->components_.size(); ++i) Farewell(s, o->components_[i].get());
            for (size_t i = 0; i < o->children_.size(); ++i) Farewells(s, o->children_[i].get());
        }
        static void Release(State& s, GameObject* o) {
            for (auto& c : o->components_) {
                s.Unregister(c.get());
                *c->alive_ = nullptr;
            }
            for (auto& child : o->children_) Release(s, child.get());
            *o->alive_ = nullptr;
        }
    };

    // Lets a nested DestroyNow from the hooks below recognise this subtree and return or defer.
    tearing.push_back(object);
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        Walk::Farewells(*this, go);
        Walk::Release(*this, go);
        tearing.pop_back();
        // Looked up after the hooks, which may have moved the object. It leaves the list before it
        // is freed at the end of this block.
        auto& siblings = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
        std::unique_ptr<GameObject> owned = detail::TakeFrom(siblings, go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        Walk::Farewell(*this, c);
        Unregister(c);
        *c->alive_ = nullptr;
        tearing.pop_back();
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
            // Moved out first, so erase shifts only an empty pointer and the component's
            // destructor runs once the list is consistent again.
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
        }
    } else {
        tearing.pop_back();
    }
}

// Callbacks of a dying object may create new roots, so the scene is emptied in rounds.
void Runtime::State::DestroyAllIn(Scene& scene) {
    // The cap ends the loop even if OnDestroy hooks keep creating roots; any left after eight
    // rounds stay in the scene.
    for (int round = 0; round < 8 && !scene.roots_.empty(); ++round) {
        // Weak handles, because destroying one root may also free others in this snapshot.
        std::vector<Ref<GameObject>> roots;
        for (auto& root : scene.roots_) roots.emplace_back(root.get());
        for (auto& root : roots)
            if (GameObject* r = root.get()) DestroyNow(r);
    }
}

void Runtime::OnBecameActive(GameObject* root) { s_->Activate(root); }

void Runtime::OnBecameInactive(GameObject* root) { s_->Deactivate(root); }

void Runtime::Register(Component* component) {
    // The slot is recorded before activation, as Awake may register further components. On an
    // inactive object, waking waits for Activate.
    component->slot_ = s_->updates.size();
    s_->updates.push_back(component);
    if (component->owner_->activeInHierarchy()) s_->ActivateComponent(component);
}

void Runtime::Unregister(Component* component) { s_->Unregister(component); }

void Runtime::OnEnabledChanged(Component* component) {
    // Nothing to call yet: ActivateComponent reads enabled_ when the object becomes active.
    if (!component->owner_->activeInHierarchy()) return;
    if (component->enabled_)
        s_->ActivateComponent(component);
    else if (component->enabledCalled_)
        s_->Disable(component);
}

void Runtime::MarkForDestroy(Object* object) { s_->MarkForDestroy(object); }

void Runtime::DestroyNow(Object* object) { s_->DestroyNow(object); }

// Ownership sits with the root, so the whole tree containing the object moves, not just the
// object.
void Runtime::MoveToPersistent(GameObject* object) {
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    Scene* persistent = s_->persistent.get();
    if (root->scene_ == persistent || !root->scene_) return;
    std::unique_ptr<GameObject> owned = detail::TakeFrom(root->scene_->roots_, root);
    if (!owned) return;
    root->scene_ = persistent;
    persistent->roots_.push_back(std::move(owned));
}

}  // namespace engine
