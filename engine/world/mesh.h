// Low-poly meshes of our own, built in code: the shapes the world's objects are made of. Every
// triangle winds so that cross(b - a, c - a) points out of the shape, and carries a tone (0 or 1)
// that picks one of its renderer's two colours.
//
//   "cube"      unit cube around the origin
//   "sphere"    icosphere of radius 0.5 (80 faces)
//   "cylinder"  radius 0.5, y from -0.5 to 0.5, 12 sides
//   "cone"      base radius 0.5 at y -0.5, tip at y 0.5, 12 sides
//   "capsule"   radius 0.5, y from -1 to 1
//   "wedge"     a ramp on the unit cube's floor, rising toward +z
//   "plane"     1 x 1 in x-z facing up, 10 x 10 tiles in alternating tones
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/world/vector_math.h"

namespace engine::world {

struct Mesh3D {
    std::vector<glm::vec3> positions;
    std::vector<uint16_t> indices;  // three per triangle
    std::vector<uint8_t> tones;     // one per triangle
    float boundingRadius = 0;       // around the origin

    size_t triangleCount() const { return tones.size(); }
};

// nullptr for an unknown name.
const Mesh3D* FindMesh(std::string_view name);

}  // namespace engine::world
