// 3D maths for the world layer, on GLM. World space is y up, x right and z forward; a rotation by
// Euler angles (degrees) turns about z, then x, then y, so a positive x angle tips the forward axis
// down and a positive y angle turns it toward +x (a compass heading, clockwise seen from above).
//
//   glm::quat q = world::Euler(0, 90, 0);     // forward now points along +x
//   glm::vec3 e = world::EulerAngles(q);      // (0, 90, 0), each angle in [0, 360)
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/math.h"

namespace engine::world {

inline constexpr glm::vec3 kUp{0, 1, 0};
inline constexpr glm::vec3 kRight{1, 0, 0};
inline constexpr glm::vec3 kForward{0, 0, 1};

inline glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 ToVector3(glm::vec3 v) { return {v.x, v.y, v.z}; }

glm::quat Euler(float x, float y, float z);
inline glm::quat Euler(glm::vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
// The angles Euler() turns back into q, each in [0, 360). Straight up or down (x = 90 or 270) the
// turn about z is folded into y.
glm::vec3 EulerAngles(const glm::quat& q);
// The rotation whose forward axis is `forward` and whose up axis lies in the plane of forward and
// `up`. Identity for a zero forward; a forward parallel to up keeps the heading of the x axis.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = kUp);

// A half line: origin plus distance times the unit direction.
struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// x, y, z scaled along the axes of a rotation, then rotated and moved: the usual model matrix.
glm::mat4 TRS(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale);

}  // namespace engine::world
