// The effects both games' screens show over their boards: the slides of a merging group, the bursts
// of cleared blocks, the combo banner and the popup of a new best number.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "games/number_merge/blocks/ParticlesControl.h"
#include "games/number_merge/shared/MergePaths.h"

namespace MergeEffects {

constexpr float kPathStepSeconds = 0.1f;

// Each merged cell's view shows its points and slides one cell along its route into `merge`, the
// farthest first and each node fewer 0.1 s later; a view without a route goes back to the pool at
// once (`release`). The merged cells' entries of `blocks` are emptied.
template <class Block, size_t N, class Release>
void SlideMergedBlocks(engine::Sequence& merge, const std::vector<PathRDM>& paths,
                       std::array<engine::Ref<Block>, N>& blocks, Release release) {
    const size_t longest = paths.empty() ? 0 : paths.front().paths.size();
    for (const PathRDM& path : paths) {
        Block* view = blocks[path.index].get();
        blocks[path.index] = nullptr;
        if (!view) continue;
        view->ShowScore();
        if (path.paths.size() < 2) {
            release(view->gameObject());
            continue;
        }
        const float delay = static_cast<float>(longest - path.paths.size()) * kPathStepSeconds;
        merge.Insert(0, view->DelayMove(MergePaths::NextCell(path), delay));
    }
}

// Each cleared cell's view bursts in its colour where it stands and goes back to the pool
// (`release`); the cells' entries of `blocks` are emptied.
template <class Block, size_t N, class Release>
void ExplodeBlocks(const std::vector<int>& cells, std::array<engine::Ref<Block>, N>& blocks, Release release) {
    for (int cell : cells) {
        if (cell < 0 || static_cast<size_t>(cell) >= N) continue;
        Block* view = blocks[cell].get();
        blocks[cell] = nullptr;
        if (!view) continue;
        if (ParticlesControl* effects = ParticlesControl::GetInstance())
            effects->PlayExplodeEffic(view->transform()->position(), view->GetCurrentColor());
        release(view->gameObject());
    }
}

// The banner (its child text "txt" shows the count) pops from half size with an overshoot in
// 0.2 s, stays 0.5 s and hides; a banner still showing starts again.
void PlayComboBanner(engine::GameObject* banner, int count);

// Makes the popup template under `parent`, lets `show` set its child "prefab_max" (a number
// block), opens it from zero height in 0.1 s, keeps it `stay` seconds and destroys it; plays
// "sound_eff_newNum". Returns the popup, or nullptr (logged) when the template does not load.
engine::GameObject* ShowNewNumber(const std::string& templatePath, engine::GameObject* parent, float stay,
                                  const std::function<void(engine::GameObject* prefabMax)>& show);

}  // namespace MergeEffects
