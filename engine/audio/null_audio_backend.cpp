/*
 * Stands in for a device by appending accepted plays and all stops to calls, while tracking the
 * current music.
 */
#include "engine/audio/null_audio_backend.h"

#include "engine/audio/clip_locator.h"

namespace engine {

bool NullAudioBackend::PlayMusic(const std::string& path, bool loop) {
    if (!LocateClip(path)) return false;
    calls.push_back({"music", path, musicVolume, loop});
    music = path;
    playing_ = true;
    return true;
}

void NullAudioBackend::StopMusic() {
    // Recorded before the clear, so the entry names the track being stopped.
    calls.push_back({"stopMusic", music, musicVolume, false});
    music.clear();
    playing_ = false;
}

bool NullAudioBackend::PlayEffect(const std::string& path, float volume) {
    if (!LocateClip(path)) return false;
    calls.push_back({"effect", path, volume, false});
    return true;
}

}  // namespace engine
