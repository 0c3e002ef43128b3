// A perspective camera looking along its object's forward axis. Screen points are canvas units
// (origin bottom-left, y up) inside `pixelRect`, the part of the canvas the camera draws into; the
// world view that draws the camera keeps that rect up to date.
//
//   Camera* cam = Camera::main();                       // the enabled camera tagged "MainCamera"
//   Ray ray = cam->ScreenPointToRay(Input::mousePosition());
//   glm::vec3 p = cam->WorldToScreenPoint(head);        // x, y canvas units, z depth along forward
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/world/vector_math.h"

namespace engine::world {

class Camera : public Component {
public:
    COMPONENT_TYPE(Camera)
    void Bind(Fields& f) override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color::FromBytes(150, 196, 232);
    Rect pixelRect{0, 0, 720, 1280};

    static Camera* main();

    // World to the camera's own frame: x right, y up, z forward (depth).
    glm::mat4 worldToCameraMatrix() const;
    glm::vec3 cameraPosition() const;
    // Canvas units per world unit at depth 1.
    float focalLength() const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // Canvas point of a point in the camera's frame (z > 0).
    glm::vec2 ProjectCameraPoint(glm::vec3 cameraPoint) const;
    // The ray from the camera through a screen point, starting at the near plane.
    Ray ScreenPointToRay(Vector2 screen) const;
};

}  // namespace engine::world
