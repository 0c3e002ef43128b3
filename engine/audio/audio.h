// The sound facade game code calls: music and one-shot effects by clip resource path.
//   Audio::PlayMusic("Sounds/bgm", true);
//   Audio::PlayOneShot("Sounds/click", 0.8f);
// Without an installed backend (tests, headless, no device) a NullAudioBackend takes the calls.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

class Audio {
public:
    // nullptr installs a NullAudioBackend (and forgets the music). The volumes and mute set so far
    // carry over to a backend, and so does the music playing: the device may be opened after the
    // first frames.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();

    static bool PlayMusic(const std::string& path, bool loop = true);
    static void StopMusic();
    static bool IsMusicPlaying();
    static bool PlayOneShot(const std::string& path, float volume = 1);
    static void SetMusicVolume(float volume);  // 0..1
    static void SetEffectsVolume(float volume);
    static void SetMuted(bool muted);
};

}  // namespace engine
