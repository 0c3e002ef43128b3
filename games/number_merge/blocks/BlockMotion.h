// The slides shared by the number blocks of both games. The tweens are not yet played.
#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace BlockMotion {

// To `to` (local) in 0.3 s.
engine::Tween Move(engine::GameObject* block, engine::Vector3 to);
// Waits `delay`, slides to `to` in 0.1 s, then returns the block to its pool through `release`;
// without a pool (release false) the block is just hidden.
engine::Tween DelayMove(engine::GameObject* block, engine::Vector3 to, float delay,
                        std::function<bool(engine::GameObject*)> release);

}  // namespace BlockMotion
