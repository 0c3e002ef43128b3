/*
 * Paints the music and effect switches from the audio manager's state and writes taps back to it.
 * Start fetches the manager through Init, and until then the switch handlers do nothing. Each
 * switch handler changes the manager first and repaints through InitUI afterwards, so no copy of
 * the state is kept here. Closing and the back key depend on where the object sits in the tree.
 */
#include "home/pages/Setting.h"

#include "engine/data/fields.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/dialogs/Utils.h"
#include "foundation/profile/Constant.h"
#include "home/pages/HomePage.h"

REGISTER_COMPONENT(Setting);
REGISTER_METHOD(Setting, OnClickMusicBtn);
REGISTER_METHOD(Setting, OnClickEffectBtn);
REGISTER_METHOD(Setting, OnClickLanguage);
REGISTER_METHOD(Setting, OnClickClose);

namespace {
// A missing image is skipped, so a layout may leave out either switch.
void ShowSwitch(engine::Image* image, bool on, const std::string& onSprite, const std::string& offSprite) {
    if (image) image->sprite = on ? onSprite : offSprite;
}
}  // namespace

void Setting::Bind(engine::Fields& f) {
    f.Field("m_asset_switch_off", m_asset_switch_off);
    f.Field("m_asset_switch_on", m_asset_switch_on);
    f.Field("m_img_music_switch", m_img_music_switch);
    f.Field("m_img_effect_switch", m_img_effect_switch);
    f.Field("m_prefab_language", m_prefab_language);
}

void Setting::Start() { Init(); }

void Setting::Init() {
    audioManager = AudioManager::g_intance();
    InitUI();
}

void Setting::InitUI() {
    if (!audioManager) return;
    ShowSwitch(m_img_music_switch.get(), audioManager->Switch_bg() == Constant::SWITCH_OPEN, m_asset_switch_on,
               m_asset_switch_off);
    ShowSwitch(m_img_effect_switch.get(), audioManager->Switch_eff() == Constant::SWITCH_OPEN, m_asset_switch_on,
               m_asset_switch_off);
}

void Setting::OnClickMusicBtn() {
    if (!audioManager) return;
    if (audioManager->Switch_bg() == Constant::SWITCH_OPEN) {
        // Setting the switch and stopping the music are two separate steps; the repaint below
        // reads the switch, not whether music is playing.
        audioManager->SetMusicSwitch(Constant::SWITCH_CLOSE);
        audioManager->StopBgMusic();
    } else {
        audioManager->SetMusicSwitch(Constant::SWITCH_OPEN);
        audioManager->PlayBgMusic();
    }
    InitUI();
}

void Setting::OnClickEffectBtn() {
    if (!audioManager) return;
    // Every value other than SWITCH_OPEN counts as off, so a tap on it turns the effects on.
    audioManager->SetEffectSwitch(audioManager->Switch_eff() != Constant::SWITCH_OPEN ? Constant::SWITCH_OPEN
                                                                                     : Constant::SWITCH_CLOSE);
    InitUI();
}

void Setting::OnClickLanguage() { DialogManager::ShowTemplate(m_prefab_language, false); }

void Setting::OnClickClose() {
    DialogManager* dialogs = DialogManager::Instance();
    // The dialog stack goes first, even for the page form: with a dialog open over the page, this
    // closes that dialog and the page stays.
    if (dialogs && dialogs->IsShow()) dialogs->Close();
    else if (!ShownAsDialog()) HomePage::ReturnToMain();
    AudioManager::Effect("sound_eff_button");
}

// As a page the back key leads home like on the other pages; as a dialog the page under it handles
// the key.
void Setting::Update() {
    if (!ShownAsDialog()) Utils::BackListener(gameObject(), HomePage::ReturnToMain);
}

// Looked up from the parents on each call, so the same component serves both placements without a
// flag to keep in step.
bool Setting::ShownAsDialog() const { return gameObject()->GetComponentInParent<DialogManager>() != nullptr; }
