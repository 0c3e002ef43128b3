// A backend without a device: it plays nothing and records what it was asked, for tests and for
// machines without sound. Like the real one it refuses clips that do not exist (and records nothing).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string what;  // "music", "stopMusic", "effect"
        std::string path;
        float volume = 1;
        bool loop = false;
        bool operator==(const Call&) const = default;
    };

    bool PlayMusic(const std::string& path, bool loop) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override { return playing_; }
    bool PlayEffect(const std::string& path, float volume) override;
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void SetEffectsVolume(float volume) override { effectsVolume = volume; }
    void SetMuted(bool m) override { muted = m; }

    std::vector<Call> calls;
    std::string music;  // the current music path, empty when stopped
    float musicVolume = 1, effectsVolume = 1;
    bool muted = false;

private:
    bool playing_ = false;
};

}  // namespace engine
