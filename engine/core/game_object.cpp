/*
 * Keeps the tree of game objects: a parent owns its children and a scene owns its roots, while
 * parent_ and scene_ are plain back pointers. The scene is recorded on the root, so a child finds
 * it by climbing. Switching or reparenting an object compares activeInHierarchy before and after,
 * and tells the Runtime only when it flips.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/runtime_state.h"
#include "engine/core/scene.h"

namespace engine {

namespace detail {
// Detaches the object without destroying it and keeps the order of the rest; null, with the list
// untouched, when it is not there.
std::unique_ptr<GameObject> TakeFrom(std::vector<std::unique_ptr<GameObject>>& list, const GameObject* object) {
    auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}
}  // namespace detail

GameObject::GameObject(std::string name_) : name(std::move(name_)) {}

GameObject::~GameObject() {
    // Move the lists out first so code run by the destructors sees an object already emptied.
    auto components = std::move(components_);
    // Components are destroyed while the children still exist.
    components.clear();
    auto children = std::move(children_);
    children.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* object = owned.get();
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        Scene& scene = Runtime::Get().ActiveScene();
        object->scene_ = &scene;
        scene.roots_.push_back(std::move(owned));
    }
    return object;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // An inactive ancestor masks the switch: turning on a child of an inactive parent gives false
    // before and after, so nothing is reported.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (!was && now)
        Runtime::Get().OnBecameActive(this);
    else if (was && !now)
        Runtime::Get().OnBecameInactive(this);
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Climbs from the new parent to its root; meeting this object on the way would close a cycle
    // that no scene owns.
    for (const GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Debug::LogError("SetParent: '" + PathFromRoot() + "' cannot go under its own descendant '" +
                            newParent->PathFromRoot() + "'");
            return;
        }
    }
    // Looked up while the old parent link still leads to the root. An object in no scene cannot
    // become a root, as no list would own it.
    Scene* home = newParent ? nullptr : scene();
    if (!newParent && !home) return;
    const bool was = activeInHierarchy();
    // Taken before the move, since it depends on the current ancestors.
    const Vector3 world = transform_.position();

    // Needs the old parent_ and scene_, so it runs before they change. Until the push below, self
    // is the sole owner of this object.
    std::unique_ptr<GameObject> self = detail::TakeFrom(parent_ ? parent_->children_ : scene_->roots_, this);
    if (!self) return;
    parent_ = newParent;
    scene_ = newParent ? nullptr : home;
    (newParent ? newParent->children_ : home->roots_).push_back(std::move(self));

    // Only the position is restored here. When worldPositionStays is false, the transform is left
    // as it was.
    if (worldPositionStays) transform_.SetPosition(world);
    // Compared once the object sits in its new list, so the Runtime is told about a finished move.
    const bool now = activeInHierarchy();
    if (!was && now)
        Runtime::Get().OnBecameActive(this);
    else if (was && !now)
        Runtime::Get().OnBecameInactive(this);
}

int GameObject::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    const int current = GetSiblingIndex();
    if (current < 0) return;
    // An index out of range means the nearest end. The list holds at least this object, so the
    // upper bound is never below 0.
    const int target = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    auto at = [&](int i) { return siblings.begin() + i; };
    // Rotating just the span between the two places keeps the others in order: in A B C D, moving
    // 1 to 3 gives A C D B, and moving 3 to 1 gives A D B C.
    if (current < target)
        std::rotate(at(current), at(current + 1), at(target + 1));
    else if (target < current)
        std::rotate(at(target), at(current), at(current + 1));
}

// The size is one past the end, and SetSiblingIndex clamps it to the last place.
void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>((parent_ ? parent_->children_ : scene_->roots_).size())); }

void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Walks down one name at a time from this object, which an empty path returns. The first child
// with a matching name is taken without going back: if it lacks the next part, a later sibling of
// the same name is not tried.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (at && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts and dots stay at the same object, so "a//./b" finds the same as "a/b".
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->name == part) {
                next = child.get();
                break;
            }
        }
        at = next;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::PathFromRoot() const {
    // Collected from this object up to the root, then read backwards to put the root first.
    std::vector<const std::string*> names;
    for (const GameObject* o = this; o; o = o->parent_) names.push_back(&o->name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    // The owner and the list entry are in place before Register, so code reached from there finds
    // the component attached.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    Runtime::Get().Register(raw);
    return raw;
}

}  // namespace engine
