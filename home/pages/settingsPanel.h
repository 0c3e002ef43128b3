// Shows and hides panels from buttons of the scene data; each call names the panel by its path from
// this component's object.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"

class settingsPanel : public engine::Component {
public:
    COMPONENT_TYPE(settingsPanel)

    // Shows a hidden panel and hides a shown one.
    void ShowIt(const std::string& obj);
    void TRUE(const std::string& obj);
    void FALSE(const std::string& obj);
    void HideIt(const std::string& obj);

private:
    engine::GameObject* Panel(const std::string& path) const;
};
