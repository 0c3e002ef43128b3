// Keeps a label turned the way a camera faces, after every frame's updates: `camera` when the scene
// names one, else the main camera.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/world/camera.h"

namespace Web3MultiplayerRPG {

class Billboard : public engine::Component {
public:
    COMPONENT_TYPE(Billboard)
    void Bind(engine::Fields& f) override;
    void LateUpdate() override;

    engine::Ref<engine::world::Camera> camera;
};

}  // namespace Web3MultiplayerRPG
