// Hit tests against the draw list, topmost first. A graphic is hit when it is a raycast target, its
// canvas groups block raycasts, the point lies inside its clip and inside its rect (in the graphic's
// own space, so rotated and scaled rects hit as drawn).
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/draw_list.h"

namespace engine {

class Graphic;
class Transform;

// True when the world point lies inside the transform's rect.
bool RectContainsWorldPoint(const Transform* transform, Vector2 world);
// The topmost graphic under `canvasPos` in `items` (back to front), or nullptr.
Graphic* RaycastTopmost(const std::vector<DrawItem>& items, Vector2 canvasPos);

// The same hit test for many points against one draw list, each graphic's world matrix taken once;
// valid while the list's objects neither move nor go.
class RaycastCache {
public:
    explicit RaycastCache(const std::vector<DrawItem>& items);
    Graphic* Topmost(Vector2 canvasPos) const;

private:
    struct Entry {
        const DrawItem* item;
        Matrix2D worldToLocal;
    };
    std::vector<Entry> entries_;  // hit-testable graphics, topmost first
};

}  // namespace engine
