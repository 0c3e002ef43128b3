/*
 * Aims the label at a point ahead of itself along the camera's forward direction, so it turns
 * parallel to the view, not towards the camera's position.
 */
#include "arena3d/Billboard.h"

#include "engine/world/camera.h"
#include "engine/world/transform3d.h"

namespace Web3MultiplayerRPG {

REGISTER_COMPONENT(Billboard);

void Billboard::LateUpdate() {
    engine::world::Camera* camera = engine::world::Camera::main();
    if (!camera) return;
    engine::world::Transform3D self(transform());
    self.LookAt(self.position() + engine::world::Transform3D(camera->transform()).forward());
}

}  // namespace Web3MultiplayerRPG
