/*
 * Plays the clip on the one music track behind Audio; playing_ records whether the last Play
 * succeeded, and unless it did, Stop, which destruction also calls, leaves the track alone.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio.h"
#include "engine/data/fields.h"

namespace engine {

REGISTER_COMPONENT(AudioSource);

void AudioSource::Bind(Fields& f) {
    f.Field("clip", clip);
    f.Field("loop", loop);
    f.Field("playOnAwake", playOnAwake);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() { playing_ = !clip.empty() && Audio::PlayMusic(clip, loop); }

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    Audio::StopMusic();
}

}  // namespace engine
