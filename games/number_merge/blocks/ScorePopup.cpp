/*
 * Places a popup over a block and runs one sequence that moves it and destroys it at the end. Pop
 * takes 1.6 s: 0.3 s of scaling, a rest until 0.6 s, then 1 s of rising and fading together. Rise
 * takes only the 1 s of movement.
 */
#include "games/number_merge/blocks/ScorePopup.h"

#include "engine/core/component.h"
#include "engine/data/templates.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"

namespace ScorePopup {

namespace {
constexpr float kRise = 30;
constexpr float kRiseSeconds = 1.0f;
constexpr float kPopSeconds = 0.6f;  // the pop and a short rest before the rise
}  // namespace

engine::GameObject* Show(engine::GameObject* block, const std::string& templatePath, const std::string& text,
                         Style style) {
    // The popup goes beside the block's parent, not under the block, so releasing the block does
    // not take the popup along. Without a grandparent, the parent itself holds it.
    engine::GameObject* container = block->parent() ? block->parent()->parent() : nullptr;
    if (!container) container = block->parent();
    engine::GameObject* popup = engine::Templates::Instantiate(templatePath, container);
    if (!popup) return nullptr;
    popup->transform()->SetPosition(block->transform()->position());
    engine::GameObject* label = popup->Find("txt");
    engine::Text* txt = label ? label->GetComponent<engine::Text>() : nullptr;
    if (txt) txt->text = text;

    engine::Ref<engine::GameObject> self(popup);
    // Relative, so kRise is added to the popup's own height: from y 100 it ends at 130.
    engine::Tween rise =
        engine::Tweens::LocalMoveY(popup, kRise, kRiseSeconds).SetRelative().SetEase(engine::Ease::OutBack);
    engine::Sequence seq;
    if (style == Style::Pop) {
        popup->transform()->localScale = {0.5f, 0.5f, 1};
        seq.Append(engine::Tweens::Scale(popup, 1.2f, 0.2f))
            .Append(engine::Tweens::Scale(popup, 1.0f, 0.1f))
            .Insert(kPopSeconds, rise);
        if (txt) seq.Insert(kPopSeconds, engine::Tweens::Fade(txt, 0, kRiseSeconds));
    } else {
        seq.Append(rise);
    }
    seq.OnComplete([self] {
           if (self) engine::Destroy(self.get());
       })
        .SetTarget(popup);
    seq.Play();
    return popup;
}

}  // namespace ScorePopup
