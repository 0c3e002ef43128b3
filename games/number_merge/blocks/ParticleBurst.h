// A small burst of tinted images that fly outward from the object and fade: the stand-in for a
// particle system in the effect templates. Play spawns the images as children, so they go with it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"

class ParticleBurst : public engine::Component {
  public:
    COMPONENT_TYPE(ParticleBurst)
    void Bind(engine::Fields& f) override;

    void Play();

    std::string sprite = "Sprites/particle";
    engine::Color startColor = engine::Color::white();
    int count = 10;
    float startSize = 28;
    float distance = 90;  // how far the images fly, canvas units
    float lifetime = 0.6f;
    float endScale = 0.3f;
};
