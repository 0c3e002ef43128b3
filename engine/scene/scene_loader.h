// Loads a scene by name from a button: the way from one screen into another part of the app.
//
//   {"type": "SceneLoader", "scene": "Lobby"}   onClick -> "SceneLoader.Load"
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace engine {

class SceneLoader : public Component {
public:
    COMPONENT_TYPE(SceneLoader)
    void Bind(Fields& f) override;

    std::string scene;

    void Load();
};

}  // namespace engine
