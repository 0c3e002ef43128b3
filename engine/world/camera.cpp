/*
 * Converts points between the world, the camera's own frame and the canvas. WorldToScreenPoint
 * takes a point into the camera frame and then projects it; ScreenPointToRay runs the same
 * arithmetic backwards. Both rest on focalLength and the centre of pixelRect, so a change to one
 * direction must be mirrored in the other.
 */
#include "engine/world/camera.h"

#include <cmath>

#include "engine/data/fields.h"
#include "engine/world/transform3d.h"

namespace engine::world {

REGISTER_COMPONENT(Camera);

void Camera::Bind(Fields& f) {
    f.Field("fieldOfView", fieldOfView);
    f.Field("nearClipPlane", nearClipPlane);
    f.Field("farClipPlane", farClipPlane);
    f.Field("backgroundColor", backgroundColor);
}

Camera* Camera::main() {
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject()->tag == "MainCamera") return c;
    return nullptr;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    Transform3D t(transform());
    // A scale of 1 replaces the object's own, so a scaled camera object does not distort depths.
    return glm::inverse(TRS(t.position(), t.rotation(), glm::vec3(1)));
}

glm::vec3 Camera::cameraPosition() const { return Transform3D(transform()).position(); }

float Camera::focalLength() const {
    float halfFov = glm::radians(std::clamp(fieldOfView, 1.f, 179.f)) / 2;
    // With a 60 degree field and a height of 1280 this is 640 / tan(30°), about 1108.5.
    return pixelRect.height / 2 / std::tan(halfFov);
}

glm::vec2 Camera::ProjectCameraPoint(glm::vec3 p) const {
    float f = focalLength();
    Vector2 c = pixelRect.center();
    return {c.x + p.x / p.z * f, c.y + p.y / p.z * f};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    glm::vec3 p = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1));
    // A point level with the camera would divide by zero in the projection. Points behind it do
    // get projected and keep a negative z, which callers can test.
    if (std::fabs(p.z) < 1e-6f) return {pixelRect.center().x, pixelRect.center().y, 0};
    glm::vec2 s = ProjectCameraPoint(p);
    return {s.x, s.y, p.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Transform3D t(transform());
    float f = focalLength();
    Vector2 c = pixelRect.center();
    glm::vec3 local = glm::normalize(glm::vec3((screen.x - c.x) / f, (screen.y - c.y) / f, 1));
    glm::vec3 direction = t.rotation() * local;
    // local.z is the cosine of the angle to the forward axis, so the division puts the start on
    // the flat near plane rather than on a sphere.
    return {t.position() + direction * (nearClipPlane / local.z), direction};
}

}  // namespace engine::world
