/*
 * Ties the renderer's four fields to their data names and, on waking, looks the mesh up once to
 * report an unknown name, without keeping the result.
 */
#include "engine/world/mesh_renderer.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/world/mesh.h"

namespace engine::world {

REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Bind(Fields& f) {
    f.Field("mesh", mesh);
    f.Field("color", color);
    f.Field("secondaryColor", secondaryColor);
    f.Field("queue", queue);
}

void MeshRenderer::Awake() {
    if (!FindMesh(mesh)) Debug::LogError("MeshRenderer on '" + gameObject()->PathFromRoot() + "': no mesh '" + mesh + "'");
}

}  // namespace engine::world

