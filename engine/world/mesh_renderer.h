// Draws one of the world's meshes (mesh.h) at its object's place, flat-shaded in its colour; faces
// of tone 1 take `secondaryColor` (the tiles of a checkered ground). Renderers of a lower `queue`
// draw first, under everything of a higher one: ground goes in queue 0.
//
//   {"type": "MeshRenderer", "mesh": "capsule", "color": "#3A7BD5FF"}
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace engine::world {

class MeshRenderer : public Component {
public:
    COMPONENT_TYPE(MeshRenderer)
    void Bind(Fields& f) override;
    void Awake() override;

    std::string mesh = "cube";
    Color color = Color::white();
    Color secondaryColor = Color::white();
    int queue = 1;
};

}  // namespace engine::world
