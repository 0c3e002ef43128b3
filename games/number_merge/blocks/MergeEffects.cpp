/*
 * Plays two timed effects on plain game objects, whatever block type a board uses: a banner that
 * pops, rests and hides, and a popup that opens, stays and is destroyed. Each builds one sequence
 * targeted at its object, and the last step holds a Ref, so it does nothing when the object has
 * gone first.
 */
#include "games/number_merge/blocks/MergeEffects.h"

#include "engine/data/templates.h"
#include "engine/text/format.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "foundation/audio/AudioManager.h"

namespace MergeEffects {

void PlayComboBanner(engine::GameObject* banner, int count) {
    if (!banner) return;
    if (engine::GameObject* label = banner->Find("txt"))
        if (auto* text = label->GetComponent<engine::Text>()) text->text = engine::Format("{0}", count);
    // Drops the earlier run, whose last step would hide the banner during this one: after a
    // restart at 0.6 s it would fire 0.1 s later.
    engine::Tweens::Kill(banner);
    banner->transform()->localScale = {0.5f, 0.5f, 0.5f};
    banner->SetActive(true);
    engine::Sequence show;
    show.Append(engine::Tweens::Scale(banner, 1, 0.2f).SetEase(engine::Ease::OutBack))
        .AppendInterval(0.5f)
        .AppendCallback([ref = engine::Ref<engine::GameObject>(banner)] {
            if (ref) ref->SetActive(false);
        })
        .SetTarget(banner);
    show.Play();
}

engine::GameObject* ShowNewNumber(const std::string& templatePath, engine::GameObject* parent, float stay,
                                  const std::function<void(engine::GameObject* prefabMax)>& show) {
    engine::GameObject* popup = engine::Templates::Instantiate(templatePath, parent);
    if (!popup) return nullptr;
    if (engine::GameObject* shown = popup->Find("prefab_max"); shown && show) show(shown);
    // Only y starts at 0, so scaling to 1 changes the height alone.
    popup->transform()->localScale = {1, 0, 1};
    engine::Sequence open;
    open.Append(engine::Tweens::Scale(popup, 1, 0.1f))
        .AppendInterval(stay)
        .AppendCallback([ref = engine::Ref<engine::GameObject>(popup)] {
            if (ref) engine::Destroy(ref.get());
        })
        .SetTarget(popup);
    open.Play();
    AudioManager::Effect("sound_eff_newNum");
    return popup;
}

}  // namespace MergeEffects
