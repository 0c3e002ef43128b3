// The order in which UI is drawn and hit-tested. Root canvases (and overriding sub-canvases) draw by
// sortingOrder, ties by their order in the scenes; inside a canvas, depth-first in child order, so a
// later sibling draws over an earlier one. Hit tests walk the same list backwards.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Canvas;
class Graphic;

struct DrawItem {
    Graphic* graphic;         // Image or Text, active and enabled
    Canvas* canvas;           // the root sorting canvas it belongs to
    std::optional<Rect> clip; // world-space clip rect from enclosing RectMask2D, intersected
    float alpha;              // product of enclosing CanvasGroup alphas (already in Graphic::EffectiveColor)
    bool interactable;        // enclosing CanvasGroups all interactable
    bool blocksRaycasts;      // enclosing CanvasGroups all block raycasts
};

// Every drawable of every loaded scene, back to front.
std::vector<DrawItem> CollectDrawList();

}  // namespace engine
