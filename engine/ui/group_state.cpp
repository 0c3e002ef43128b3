#include "engine/ui/group_state.h"

#include <vector>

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

GroupState GroupStateOf(const GameObject* object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = object; o; o = o->parent()) chain.push_back(o);
    GroupState state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) ApplyOwnGroups(*it, state);
    return state;
}

}  // namespace engine
