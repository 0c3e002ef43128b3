// Easing curves (the usual Penner set): progress 0..1 in (clamped), eased progress out; exactly 0 at 0
// and 1 at 1, Back and Elastic overshoot in between.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    OutElastic,
    InSine,
    OutSine,
    InOutSine,
};

// What a tween uses when nothing is set. Sequences run their own time linearly unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

double ApplyEase(Ease ease, double t);

}  // namespace engine
