// Finds a named element of a template's copy (a token row's labels).
#pragma once

#include <string_view>

#include "engine/core/game_object.h"

namespace Extensions {

// The first component of kind T on `object` or below it (inactive objects only when
// `includeInactive`), in child order, whose object's name is exactly `name`; nullptr when none.
template <class T>
T* GetFirstChildComponentByName(engine::GameObject* object, std::string_view name, bool includeInactive) {
    if (!object) return nullptr;
    for (T* candidate : object->GetComponentsInChildren<T>(includeInactive))
        if (candidate->gameObject()->name == name) return candidate;
    return nullptr;
}

}  // namespace Extensions
