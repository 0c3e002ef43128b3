// A sound source on an object: plays its clip as the music track when told to (or when it wakes,
// with playOnAwake), under the music switch and volume, and stops it when the object goes away.
//
//   {"type": "AudioSource", "clip": "Sounds/lobby_music", "loop": true}
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace engine {

class AudioSource : public Component {
public:
    COMPONENT_TYPE(AudioSource)
    void Bind(Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    std::string clip;
    bool loop = true;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

private:
    bool playing_ = false;
};

}  // namespace engine
