// The first screen: two logos fade in while the next scene (the main scene unless the scene data
// names another) loads behind them; it is let in once the first logo is fully shown.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"

class Splash : public engine::Component {
public:
    COMPONENT_TYPE(Splash)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

    engine::Ref<engine::Image> m_logo;
    engine::Ref<engine::Image> m_logo2;
    std::string m_scene = "MainScene";
    bool m_isComplateAni = false;
    std::shared_ptr<engine::AsyncOperation> m_async;

private:
    engine::Routine LoadScene();
};
