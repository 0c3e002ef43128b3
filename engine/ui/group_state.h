// What enclosing CanvasGroups do to an object: alpha product, interactivity and hit blocking.
// A group with ignoreParentGroups starts afresh; disabled groups have no effect.
#pragma once

namespace engine {

class GameObject;

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup;

// Applies one group (when enabled) to `state`.
void ApplyGroup(const CanvasGroup& group, GroupState& state);
// Applies the enabled groups on `object` itself to `state`.
void ApplyOwnGroups(const GameObject* object, GroupState& state);
// The combined effect of the groups on `object` and all its ancestors.
GroupState GroupStateOf(const GameObject* object);

}  // namespace engine
