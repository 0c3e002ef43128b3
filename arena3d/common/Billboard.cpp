/*
 * Points the label along the chosen camera's forward direction by looking at a spot ahead of its
 * own position.
 */
#include "arena3d/common/Billboard.h"

#include "engine/data/fields.h"
#include "engine/world/transform3d.h"

namespace Web3MultiplayerRPG {

REGISTER_COMPONENT(Billboard);

void Billboard::Bind(engine::Fields& f) { f.Field("camera", camera); }

void Billboard::LateUpdate() {
    // Chosen anew on each call, so the label follows a change of main camera.
    engine::world::Camera* facing = camera ? camera.get() : engine::world::Camera::main();
    if (!facing) return;
    engine::world::Transform3D self(transform());
    self.LookAt(self.position() + engine::world::Transform3D(facing->transform()).forward());
}

}  // namespace Web3MultiplayerRPG
