// The login panel's reveal: while the panel is active, `sureyibekle` seconds after it became active
// the sign-in button turns usable, the loading texts and picture hide and the welcome texts show.
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

class PanelLoginShow : public engine::Component {
public:
    COMPONENT_TYPE(PanelLoginShow)
    void Bind(engine::Fields& f) override;
    void OnEnable() override;

    float sureyibekle = 1;
    engine::Ref<engine::Text> LoadingText;
    engine::Ref<engine::Text> WlecomeText;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> TitleText2;
    engine::Ref<engine::Text> UserNAME;
    engine::Ref<engine::Button> LogInButton;
    engine::Ref<engine::Image> spriteLoad;

private:
    engine::Routine RevealLater();
    void Reveal();
};
