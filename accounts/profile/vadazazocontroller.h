// The main scene's token texts: the token balance in several places, the linked wallet's address and
// token balance; and, every 10 seconds while it lives, the service-day check.
#pragma once

#include "accounts/AccountScreens.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

class vadazazocontroller : public engine::Component, public TokenTextsScreen {
public:
    COMPONENT_TYPE(vadazazocontroller)
    void Bind(engine::Fields& f) override;
    void Start() override;

    engine::Ref<engine::Text> VADAzazo;
    engine::Ref<engine::Text> yuxrofile;
    engine::Ref<engine::Text> profileVADAzazo;
    engine::Ref<engine::Text> yux;
    engine::Ref<engine::Text> contractıd;
    engine::Ref<engine::Text> contract2;
    engine::Ref<engine::Text> ffff;

    void UpdateMainSceneText() override;

    static constexpr float kDayCheckSeconds = 10;

private:
    engine::Routine CheckServiceDay();
};
