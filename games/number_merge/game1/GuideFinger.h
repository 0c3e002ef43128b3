// The pointing finger of game 1's guides: it points from below right of what it shows, the offset
// taken in the dim mask's space.
#pragma once

#include "engine/core/game_object.h"

namespace GuideFinger {

// The world position where the finger points at `target`.
inline engine::Vector3 At(const engine::GameObject* mask, const engine::GameObject* target, engine::Vector3 offset) {
    const engine::Transform* space = mask->transform();
    engine::Vector3 at = space->InverseTransformPoint(target->transform()->position());
    return space->TransformPoint({at.x + offset.x, at.y + offset.y, at.z + offset.z});
}

inline void PlaceAt(engine::GameObject* finger, const engine::GameObject* mask, const engine::GameObject* target,
                    engine::Vector3 offset) {
    finger->transform()->SetPosition(At(mask, target, offset));
}

}  // namespace GuideFinger
