// Audio room: the game's music and sound effects by sound key.
//
// Music and effect switches, the background music and one-shot effects named by sound keys.
#pragma once

#include <set>
#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"

class AudioManager : public engine::Component {
public:
    COMPONENT_TYPE(AudioManager)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static AudioManager* g_intance() { return instance_.get(); }
    // Plays the effect through the scene's manager; without one (or an unknown key) nothing plays.
    static void Effect(const std::string& key);

    void Init();
    void PlayBgMusic();
    void StopBgMusic();
    // Silences the music source without stopping it (the home screen's splash cover).
    void MuteBgMusic(bool mute);
    void PlayEffect(const std::string& idx);
    void SetMusicSwitch(int _switch);
    void SetEffectSwitch(int _switch);
    int Switch_bg() const { return switch_bg; }
    int Switch_eff() const { return switch_eff; }

    // The music source's clip and loop setting, from the scene data.
    std::string audio_bg = "Sounds/bg_music";
    bool audio_bg_loop = true;

private:
    static void LogOnce(const std::string& key, const char* what);
    static inline engine::Ref<AudioManager> instance_;
    static inline std::set<std::string> reported_;
    int switch_bg = 1;
    int switch_eff = 1;
};
