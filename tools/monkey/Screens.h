// Names the screen a player sees: the scene, the home page or the running game, and the dialog on
// top and what else lies over it (the login scene's notices, the wallet screen's panels, the sign-in
// consent, the connection-lost overlay), e.g. "MainScene/game1 + pause".
#pragma once

#include <string>

#include "engine/core/object.h"

class MainScene;

namespace monkey {

class ScreenWatch {
public:
    std::string Name();
    // The home scene is up (its start has read the profile).
    bool AtHome();

private:
    engine::Ref<MainScene> home_;
};

}  // namespace monkey
