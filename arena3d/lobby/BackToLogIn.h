// The scene "Login" that the lobby leaves to: it takes the player straight back to the app's login
// scene "LogInScene".
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace Web3MultiplayerRPG {

class BackToLogIn : public engine::Component {
public:
    COMPONENT_TYPE(BackToLogIn)
    void Start() override;

    static constexpr const char* kLogInScene = "LogInScene";
};

}  // namespace Web3MultiplayerRPG
