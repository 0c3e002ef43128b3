/*
 * Forwards each sound call to one process-wide backend and keeps its own copy of the volumes, the
 * mute flag and the music last started. The setters store a value before passing it on, so
 * SetBackend can replay the whole state into a replacement.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/audio/null_audio_backend.h"

namespace engine {

namespace {

struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    float musicVolume = 1, effectsVolume = 1;
    bool muted = false;
    // The music asked for last, so a backend installed later plays it on.
    std::string music;
    bool musicLoops = false;
};

// Built on first use, with a NullAudioBackend inside, so callers may use the backend without a
// null check.
State& S() {
    static State state;
    return state;
}

}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    State& s = S();
    if (!backend) s.music.clear();  // no device from now on: nothing plays on
    s.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    s.backend->SetMusicVolume(s.musicVolume);
    s.backend->SetEffectsVolume(s.effectsVolume);
    s.backend->SetMuted(s.muted);
    // Comes after the volumes and mute, so the track starts at the right level.
    if (!s.music.empty()) s.backend->PlayMusic(s.music, s.musicLoops);
}

AudioBackend& Audio::Backend() { return *S().backend; }

bool Audio::PlayMusic(const std::string& path, bool loop) {
    // A refused clip leaves the remembered music unchanged.
    if (!S().backend->PlayMusic(path, loop)) return false;
    S().music = path;
    S().musicLoops = loop;
    return true;
}
void Audio::StopMusic() {
    S().music.clear();
    S().backend->StopMusic();
}
bool Audio::IsMusicPlaying() { return S().backend->IsMusicPlaying(); }
bool Audio::PlayOneShot(const std::string& path, float volume) {
    // Out-of-range volumes are pulled in, so 1.5 plays at 1.
    return S().backend->PlayEffect(path, std::clamp(volume, 0.f, 1.f));
}

void Audio::SetMusicVolume(float volume) {
    S().musicVolume = std::clamp(volume, 0.f, 1.f);
    S().backend->SetMusicVolume(S().musicVolume);
}

void Audio::SetEffectsVolume(float volume) {
    S().effectsVolume = std::clamp(volume, 0.f, 1.f);
    S().backend->SetEffectsVolume(S().effectsVolume);
}

void Audio::SetMuted(bool muted) {
    S().muted = muted;
    S().backend->SetMuted(muted);
}

}  // namespace engine
