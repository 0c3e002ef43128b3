/*
 * Spawns the images of one burst and starts three tweens of equal length on each: outward move,
 * scale and fade. The fields are read while Play runs, so a caller sets the colour beforehand.
 */
#include "games/number_merge/blocks/ParticleBurst.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"

REGISTER_COMPONENT(ParticleBurst);

void ParticleBurst::Bind(engine::Fields& f) {
    f.Field("sprite", sprite);
    f.Field("startColor", startColor);
    f.Field("count", count);
    f.Field("startSize", startSize);
    f.Field("distance", distance);
    f.Field("lifetime", lifetime);
    f.Field("endScale", endScale);
}

// A count of 0 spawns nothing and never reaches the division. With 10 images the directions lie 36
// degrees apart and the jitter shifts each by at most 10.8, so neighbours cannot swap places.
void ParticleBurst::Play() {
    for (int i = 0; i < count; ++i) {
        auto* piece = engine::GameObject::Create("particle", gameObject());
        piece->transform()->sizeDelta = {startSize, startSize};
        auto* image = piece->AddComponent<engine::Image>();
        image->sprite = sprite;
        image->color = startColor;
        image->raycastTarget = false;
        // Evenly spread with some jitter, so repeated bursts do not look stamped.
        const float angle =
            2 * engine::Mathf::PI * (i + engine::Random::Range(-0.3f, 0.3f)) / static_cast<float>(count);
        // With a distance of 90 the images stop between 54 and 90 units out.
        const float reach = distance * engine::Random::Range(0.6f, 1.0f);
        const engine::Vector3 to{std::cos(angle) * reach, std::sin(angle) * reach, 0};
        engine::Tweens::LocalMove(piece, to, lifetime).SetEase(engine::Ease::OutQuad).Play();
        engine::Tweens::Scale(piece, endScale, lifetime).Play();
        engine::Tweens::Fade(image, 0, lifetime).SetEase(engine::Ease::InQuad).Play();
    }
}
