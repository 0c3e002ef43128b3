// Where sound goes: one looping music track and one-shot effects, with volumes and mute. Clips are
// named by resource path ("Sounds/bgm") and loaded by the backend on first use.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `path` as the music, replacing any; false when the clip cannot be played.
    virtual bool PlayMusic(const std::string& path, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;
    // Plays an effect once on a free channel at `volume` (0..1, times the effects volume).
    virtual bool PlayEffect(const std::string& path, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetEffectsVolume(float volume) = 0;
    virtual void SetMuted(bool muted) = 0;
};

// SDL_mixer on the default audio device; nullptr (logged) when no device opens.
std::unique_ptr<AudioBackend> MakeMixerBackend();

}  // namespace engine
