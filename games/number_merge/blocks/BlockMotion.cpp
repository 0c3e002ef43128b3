/*
 * Builds the slide tweens for number blocks; the delayed one also hands the block back when it
 * arrives.
 */
#include "games/number_merge/blocks/BlockMotion.h"

#include "engine/tween/tweens.h"

namespace BlockMotion {

engine::Tween Move(engine::GameObject* block, engine::Vector3 to) {
    return engine::Tweens::LocalMove(block, to, 0.3f);
}

engine::Tween DelayMove(engine::GameObject* block, engine::Vector3 to, float delay,
                        std::function<bool(engine::GameObject*)> release) {
    // The block may be destroyed before the callback runs, so the callback holds a Ref and tests
    // it first. `release` must hold a function, as it is called unchecked.
    engine::Ref<engine::GameObject> self(block);
    engine::Sequence seq;
    seq.AppendInterval(delay)
        .Append(engine::Tweens::LocalMove(block, to, 0.1f))
        .AppendCallback([self, release = std::move(release)] {
            if (!self) return;
            if (!release(self.get())) self->SetActive(false);
        })
        .SetTarget(block);
    return seq;
}

}  // namespace BlockMotion
