// Placing plain rectangles for UI tests and benchmarks.
#pragma once

#include <string>

#include "engine/core/game_object.h"

namespace engine::testing {

// A box whose bottom-left corner sits at (x, y) of its parent's bottom-left corner.
inline GameObject* Box(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
    GameObject* go = GameObject::Create(name, parent);
    Transform* t = go->transform();
    t->anchorMin = t->anchorMax = t->pivot = {0, 0};
    t->anchoredPosition = {x, y};
    t->sizeDelta = {w, h};
    return go;
}

}  // namespace engine::testing
