/*
 * Plays the background music and the one-shot effects according to two stored switches. Start
 * loads the switches and then starts or stops the music. Effects are looked up by key in the sound
 * table, and Effect lets other code play one without holding the manager.
 */
#include "foundation/audio/AudioManager.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/store.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/StoredValues.h"

REGISTER_COMPONENT(AudioManager);

void AudioManager::Bind(engine::Fields& f) {
    f.Field("audio_bg", audio_bg);
    f.Field("audio_bg_loop", audio_bg_loop);
}

void AudioManager::Awake() { instance_ = this; }

void AudioManager::Start() { Init(); }

void AudioManager::OnDestroy() {
    // Leaves the pointer alone when another manager has already taken over.
    if (instance_.get() == this) instance_ = nullptr;
}

void AudioManager::Init() {
    switch_bg = StoredValues::ReadInt(Constant::LOCAL_SWITCH_MUSIC, Constant::SWITCH_OPEN, Constant::SWITCH_CLOSE,
                                      Constant::SWITCH_OPEN);
    switch_eff = StoredValues::ReadInt(Constant::LOCAL_SWITCH_EFFECT, Constant::SWITCH_OPEN, Constant::SWITCH_CLOSE,
                                       Constant::SWITCH_OPEN);
    PlayBgMusic();
}

void AudioManager::PlayBgMusic() {
    if (switch_bg == Constant::SWITCH_OPEN) {
        // Music that is already playing goes on untouched, so running Init again does not restart
        // the track.
        if (!engine::Audio::IsMusicPlaying()) engine::Audio::PlayMusic(audio_bg, audio_bg_loop);
    } else {
        StopBgMusic();
    }
}

void AudioManager::StopBgMusic() { engine::Audio::StopMusic(); }

void AudioManager::MuteBgMusic(bool mute) { engine::Audio::SetMusicVolume(mute ? 0.f : 1.f); }

void AudioManager::LogOnce(const std::string& key, const char* what) {
    // The set is shared by all messages, so a key is logged once per run, whichever problem was
    // met first.
    if (reported_.insert(key).second) engine::Debug::LogWarning(std::string(what) + key);
}

void AudioManager::Effect(const std::string& key) {
    if (AudioManager* manager = instance_.get()) manager->PlayEffect(key);
    else LogOnce(key, "no audio manager for effect: ");
}

void AudioManager::PlayEffect(const std::string& idx) {
    // Looked up before the switch is checked, so an unknown key is reported even with effects
    // turned off.
    const TSound* row = Configs::TSounds.Find(idx);
    if (!row) {
        LogOnce(idx, "sound key not in the sound table: ");
        return;
    }
    if (switch_eff != Constant::SWITCH_OPEN) return;
    engine::Audio::PlayOneShot(row->Path);
}

// Only records the choice; call PlayBgMusic afterwards to start or stop the music accordingly.
void AudioManager::SetMusicSwitch(int _switch) {
    switch_bg = _switch;
    engine::PlayerPrefs::SetInt(Constant::LOCAL_SWITCH_MUSIC, _switch);
}

void AudioManager::SetEffectSwitch(int _switch) {
    switch_eff = _switch;
    engine::PlayerPrefs::SetInt(Constant::LOCAL_SWITCH_EFFECT, _switch);
}
