/*
 * Plays music and effects through SDL_mixer. MakeMixerBackend opens the device first and builds a
 * MixerBackend only on success, so the class assumes an open mixer and its destructor closes it.
 * Clips are loaded on first use and stay cached until then. Volumes and mute are kept as members
 * and turned into mixer levels when they change or when an effect starts.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/clip_locator.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kChannels = 16;

// Rounds to the nearest mixer step: with MIX_MAX_VOLUME at 128, 0.8 becomes 102.4, plus 0.5, cut
// to 102.
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

class MixerBackend : public AudioBackend {
public:
    ~MixerBackend() override {
        // Playback stops before the clips are freed, and the clips go before the mixer closes,
        // because the channels read from them. The -1 means all channels.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        for (auto& [path, music] : music_)
            if (music) Mix_FreeMusic(music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool PlayMusic(const std::string& path, bool loop) override {
        Mix_Music* music = Load(music_, path, [](const char* file) { return Mix_LoadMUS(file); });
        if (!music) return false;
        // -1 repeats without end, 1 plays the track through once.
        if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
            Debug::LogWarning("audio: cannot play '" + path + "': " + Mix_GetError());
            return false;
        }
        ApplyMusicVolume();
        return true;
    }

    void StopMusic() override { Mix_HaltMusic(); }
    bool IsMusicPlaying() const override { return Mix_PlayingMusic() != 0; }

    bool PlayEffect(const std::string& path, float volume) override {
        Mix_Chunk* chunk = Load(chunks_, path, [](const char* file) { return Mix_LoadWAV(file); });
        if (!chunk) return false;
        int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel < 0) return false;  // every channel busy: the effect is dropped
        // A channel keeps the level of its previous effect, so it is set anew for each one: volume
        // 0.5 with effects at 0.5 gives 0.25, or 32 of 128.
        Mix_Volume(channel, muted_ ? 0 : MixVolume(volume * effectsVolume_));
        return true;
    }

    void SetMusicVolume(float volume) override {
        musicVolume_ = std::clamp(volume, 0.f, 1.f);
        ApplyMusicVolume();
    }
    // Effects already sounding keep their level; the new one applies from the next PlayEffect.
    void SetEffectsVolume(float volume) override { effectsVolume_ = std::clamp(volume, 0.f, 1.f); }
    void SetMuted(bool muted) override {
        muted_ = muted;
        ApplyMusicVolume();
        if (muted) Mix_Volume(-1, 0);
    }

private:
    template <class T, class F>
    T* Load(std::map<std::string, T*>& cache, const std::string& path, F load) {
        // A null entry also counts as found, so a missing or undecodable clip is tried and logged
        // only once.
        if (auto it = cache.find(path); it != cache.end()) return it->second;
        T* clip = nullptr;
        if (auto file = LocateClip(path)) {
            clip = load(file->string().c_str());
            if (!clip) Debug::LogWarning("audio: cannot decode " + file->string() + ": " + Mix_GetError());
        }
        cache[path] = clip;
        return clip;
    }

    void ApplyMusicVolume() { Mix_VolumeMusic(muted_ ? 0 : MixVolume(musicVolume_)); }

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    float musicVolume_ = 1, effectsVolume_ = 1;
    bool muted_ = false;
};

// The sound libraries under SDL print their own probing errors straight to stderr when there is no
// device; the one warning of MakeMixerBackend says it instead.
class QuietStderr {
public:
    QuietStderr() {
        // Text buffered so far must reach the real stderr before the descriptor is redirected.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        // Flushed before the restore, so that text buffered during the silence goes to /dev/null
        // as well.
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Opens the device; an empty text on success, otherwise why not.
std::string OpenDevice() {
    // Lives until this function returns, so the caller's warning is printed on the restored
    // stderr.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio device (") + SDL_GetError() + ")";
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the shutdown calls, which could replace the library's error text.
        std::string error = std::string("cannot open the device (") + Mix_GetError() + ")";
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return error;
    }
    return {};
}

}  // namespace

std::unique_ptr<AudioBackend> MakeMixerBackend() {
    if (std::string error = OpenDevice(); !error.empty()) {
        Debug::LogWarning("audio: " + error + "; playing silently");
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::make_unique<MixerBackend>();
}

}  // namespace engine
