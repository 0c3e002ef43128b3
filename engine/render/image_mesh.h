// Meshes of an Image's rect in its local space: simple quads, the fill methods, 9-patch slices and the
// preserved-aspect rect. Positions are local (y up); uv is texture space (0..1, v down). No SDL here,
// so the shapes can be checked without a renderer.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine {

struct MeshVertex {
    Vector2 position;
    Vector2 uv;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;  // triangles
    // A rectangle of positions with the matching rectangle of uv (uvRect.y is the top edge's v). Its
    // corners go top-left, top-right, bottom-right, bottom-left: in that order SDL's software
    // renderer sees an upright quad as a rectangle and copies it instead of filling two triangles.
    void AddQuad(Rect pos, Rect uvRect);
    // A polygon of the unit square that is star-shaped around its first point, mapped onto `rect`
    // (uv follows the position).
    void AddUnitFan(const std::vector<Vector2>& unitPoints, Rect rect);
};

Mesh SimpleMesh(Rect rect);
// The part of `rect` a Filled image shows; empty for amount 0.
Mesh FilledMesh(Rect rect, Image::FillMethod method, int origin, float amount, bool clockwise);
// Nine patches: `border` (left, bottom, right, top) in sprite pixels of a sprite `spriteSize` pixels big,
// drawn at one canvas unit per sprite pixel; borders shrink evenly when the rect is smaller than them.
Mesh SlicedMesh(Rect rect, Vector2 spriteSize, const std::vector<float>& border);
// The largest rect of the sprite's aspect inside `rect`, placed by the pivot.
Rect PreserveAspectRect(Rect rect, Vector2 spriteSize, Vector2 pivot);

// The unit-square polygon a fill leaves visible (before mapping onto the rect).
std::vector<Vector2> FillPolygon(Image::FillMethod method, int origin, float amount, bool clockwise);

}  // namespace engine
