// Mapping between window pixels (origin top-left, y down) and canvas units (origin bottom-left, y up).
// The canvas keeps its aspect: it is scaled by min(w / refW, h / refH) and centred, leaving bars on
// the sides or at the top and bottom.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct CanvasScaler {
    Vector2 referenceResolution{720, 1280};
    float scale = 1;       // window pixels per canvas unit
    Vector2 offset{0, 0};  // window pixel of the canvas's top-left corner (the bar sizes)

    // A window or reference without area maps 1:1 from the top-left, so no conversion divides by zero.
    static CanvasScaler Fit(Vector2 windowSize, Vector2 referenceResolution);

    Vector2 WindowToCanvas(Vector2 pixel) const;
    Vector2 CanvasToWindow(Vector2 canvas) const;
    // The window pixels the canvas covers (x, y is the top-left corner).
    Rect viewport() const { return {offset.x, offset.y, referenceResolution.x * scale, referenceResolution.y * scale}; }
};

}  // namespace engine
