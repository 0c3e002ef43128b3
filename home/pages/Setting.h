// The settings, shown as a dialog or as the home page "setting": the music and effect switches and
// the way to the language dialog.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "foundation/audio/AudioManager.h"

class Setting : public engine::Component {
public:
    COMPONENT_TYPE(Setting)
    void Bind(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    void Init();
    void InitUI();
    void OnClickMusicBtn();
    void OnClickEffectBtn();
    void OnClickLanguage();
    // Closes the top dialog; shown as a page with no dialog open, goes back to page "main".
    void OnClickClose();

    engine::Ref<AudioManager> audioManager;
    std::string m_asset_switch_off;
    std::string m_asset_switch_on;
    engine::Ref<engine::Image> m_img_music_switch;
    engine::Ref<engine::Image> m_img_effect_switch;
    std::string m_prefab_language = "Prefabs/setting_language";

private:
    // Inside the dialog stack rather than among the pages.
    bool ShownAsDialog() const;
};
