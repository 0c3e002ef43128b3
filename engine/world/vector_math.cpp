#include "engine/world/vector_math.h"

#include <cmath>

namespace engine::world {

namespace {

float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0) d += 360.f;
    return d >= 360.f ? 0.f : d;
}

}  // namespace

glm::quat Euler(float x, float y, float z) {
    return glm::angleAxis(glm::radians(y), kUp) * glm::angleAxis(glm::radians(x), kRight) *
           glm::angleAxis(glm::radians(z), kForward);
}

// The matrix of Ry * Rx * Rz has -sin(x) in row 1, column 2; y and z follow from the entries
// beside it. Near the poles cos(x) vanishes and only y + z (or y - z) is defined, so z is taken 0.
glm::vec3 EulerAngles(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
    float sinX = glm::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sinX);
    float y, z;
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    float length = glm::length(forward);
    if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / length;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = kRight - f * glm::dot(kRight, f);  // looking along up: no heading
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

glm::mat4 TRS(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale) {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1);
    return m;
}

}  // namespace engine::world
