#include "engine/ui/group_state.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

void ApplyGroup(const CanvasGroup& group, GroupState& state) {
    if (!group.enabled()) return;
    if (group.ignoreParentGroups) state = GroupState{};
    state.alpha *= group.alpha;
    state.interactable = state.interactable && group.interactable;
    state.blocksRaycasts = state.blocksRaycasts && group.blocksRaycasts;
}

void ApplyOwnGroups(const GameObject* object, GroupState& state) {
    for (auto& c : object->components())
        if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) ApplyGroup(*group, state);
}

// Asked by every control every frame: from the root down, without a list of the ancestors.
GroupState GroupStateOf(const GameObject* object) {
    GroupState state = object->parent() ? GroupStateOf(object->parent()) : GroupState{};
    ApplyOwnGroups(object, state);
    return state;
}

}  // namespace engine
