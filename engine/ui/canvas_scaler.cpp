/*
 * Fits the canvas into the window and converts points both ways, flipping y because the two
 * origins lie at opposite vertical ends.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>

namespace engine {

CanvasScaler CanvasScaler::Fit(Vector2 windowSize, Vector2 referenceResolution) {
    CanvasScaler s;
    s.referenceResolution = referenceResolution;
    if (!(windowSize.x > 0 && windowSize.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0)) return s;
    // The tighter axis sets the scale: a 1440x1280 window with a 720x1280 reference gives min(2,
    // 1) = 1 and side bars of 360.
    s.scale = std::min(windowSize.x / referenceResolution.x, windowSize.y / referenceResolution.y);
    s.offset = {(windowSize.x - referenceResolution.x * s.scale) / 2, (windowSize.y - referenceResolution.y * s.scale) / 2};
    return s;
}

Vector2 CanvasScaler::WindowToCanvas(Vector2 pixel) const {
    return {(pixel.x - offset.x) / scale, referenceResolution.y - (pixel.y - offset.y) / scale};
}

Vector2 CanvasScaler::CanvasToWindow(Vector2 canvas) const {
    return {offset.x + canvas.x * scale, offset.y + (referenceResolution.y - canvas.y) * scale};
}

}  // namespace engine
