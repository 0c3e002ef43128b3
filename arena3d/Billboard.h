// Keeps a label turned the way the main camera faces, after every frame's updates.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace Web3MultiplayerRPG {

class Billboard : public engine::Component {
public:
    COMPONENT_TYPE(Billboard)
    void LateUpdate() override;
};

}  // namespace Web3MultiplayerRPG
