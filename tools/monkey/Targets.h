// What takes a press on screen now: every object with an active pointer handler (button, toggle, a
// board cell, a life tile, the swipe view) that a press can reach, each with a point inside it where
// the topmost hit leads to that object, as the event system would route it; and the cells of a board
// that reads the pointer itself (game 3) where nothing lies over them.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace monkey {

struct Target {
    // A button or toggle; a drag handler; any other handler; a cell of a board that reads the pointer.
    enum class Kind { Control, Drag, Other, Cell };
    engine::Ref<engine::GameObject> object;
    engine::Vector2 point;  // canvas units
    Kind kind = Kind::Other;
    bool interactable = true;  // a control that ignores presses counts less
    float cellSize = 0;        // of a Cell, in canvas units
};

// The reachable targets in draw order (back to front); `rng` picks the point inside each.
std::vector<Target> ReachableTargets(std::mt19937& rng);

// The object's path from its root, shortened to its last `parts` names.
std::string ShortPath(const engine::GameObject* object, int parts = 3);

}  // namespace monkey
