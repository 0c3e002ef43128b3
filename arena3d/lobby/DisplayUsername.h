// Writes the avatar owner's network nickname into the 3D label on its object, each time the label
// is shown (it does not follow a later rename until it is shown again).
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/world/world_overlay.h"
#include "services/rooms/photon_view.h"

namespace Web3MultiplayerRPG {

class DisplayUsername : public engine::Component {
public:
    COMPONENT_TYPE(DisplayUsername)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;

    engine::Ref<rooms::PhotonView> playerPV;

private:
    engine::Ref<engine::world::WorldText> _usernameLabel;
};

}  // namespace Web3MultiplayerRPG
