/*
 * Destroys the tile's object after a short delay; the flag is set first, so a second Clear does
 * nothing and one sequence runs per tile.
 */
#include "games/number_merge/numbermatch/NumberClear.h"

#include "engine/tween/tween.h"

REGISTER_COMPONENT(NumberClear);

void NumberClear::Clear() {
    if (isClearing) return;
    isClearing = true;
    engine::Sequence gone;
    gone.AppendInterval(kClearSeconds)
        .AppendCallback([self = engine::Ref<engine::GameObject>(gameObject())] {
            if (self) engine::Destroy(self.get());
        })
        .SetTarget(gameObject());
    gone.Play();
}
