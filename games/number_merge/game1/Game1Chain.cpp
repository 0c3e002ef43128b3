// The chain half of the game-1 screen: what the model decides after a move, animated.
#include "engine/core/log.h"
#include "engine/text/format.h"
#include "engine/tween/tweens.h"
#include "foundation/audio/AudioManager.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/G1BlockEvent.h"
#include "games/number_merge/blocks/MergeEffects.h"
#include "games/number_merge/dialogs/GameOverDialog.h"
#include "games/number_merge/dialogs/G1UIManager.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "games/number_merge/game1/Game1Manager.h"

namespace {
constexpr const char* kNewNumberTemplate = "Prefabs/G00104";
constexpr const char* kResultTemplate = "Prefabs/G00102";
constexpr int kBannerFrom = 2;
constexpr int kTokenFrom = 5;
constexpr float kNewNumberSeconds = 1;
constexpr float kDropSeconds = 0.3f;  // G1Block::Move
constexpr float kDropRestSeconds = 0.2f;
constexpr float kHeartJumpHeight = 40;

}  // namespace

// Plays a merge the model has already carried out in its numbers. The old views slide together
// first, and only then does the target show its new number; the new life and the call of Down that
// follow carry the chain on.
void Game1Manager::Delete(const std::vector<int>& list, int index) {
    AudioManager::Effect("sound_eff_clear_1");
    const std::vector<PathRDM> paths = FindPath(list, index);
    m_dobleTotal += 1;
    engine::Sequence merge;
    MergeEffects::SlideMergedBlocks(merge, paths, blocks, [this](engine::GameObject* view) { model()->FreeBlock(view); });
    merge.AppendInterval(MergeEffects::kPathStepSeconds)
        .AppendCallback([this, index] {
            Game1DataLoader* m = model();
            if (!m) return;
            PlayDoubleAni();
            G1Block* target = blocks[index].get();
            if (target) target->setNum(m->GetNumber(index));
            AddNewLife(target);
            // Last, because Down saves the run: the life just added, which AddLife does not save,
            // is stored together with the refilled board.
            m->Down();
        })
        .SetTarget(this);
    merge.Play();
    model()->SetIsPlaying(true);
    RefreshScore(true);
}

std::vector<Game1Manager::PathRDM> Game1Manager::FindPath(const std::vector<int>& list, int index) const {
    return MergePaths::Find(list, index);
}

void Game1Manager::AddNewLife(G1Block*) {
    // A result of -1 means that no slot is free or no life can be drawn, and the row of lives
    // stays as it is.
    const int slot = model()->AddLife();
    if (slot < 0) return;
    G1BlockEvent* tile = CreateNewLife(model()->BloodList()[slot], bloodBox.get(), slot);
    if (!tile) return;
    const engine::Transform* marker = bloodPosList[slot]->transform();
    tile->transform()->SetPosition(marker->position());
    tile->transform()->localScale = engine::Vector3::one();
    // Only the front slot may be dragged. A new life lands there just when all five slots were
    // empty.
    tile->SetDisableDrag(slot != 0);
    engine::Tweens::Scale(tile->gameObject(), marker->localScale, 0.3f).Play();
}

void Game1Manager::Drop(const std::vector<sDropData>& dropList, const std::vector<int>& newList) {
    engine::Sequence drop;
    // The order of the list matters. The model lists each column from the bottom up, so with row 1
    // empty it gives 2 to 1 and then 3 to 2; the other way round, the block from row 3 would
    // overwrite the one still at row 2.
    for (const sDropData& d : dropList) {
        G1Block* block = blocks[d.srcIdx].get();
        blocks[d.srcIdx] = nullptr;
        blocks[d.dstIdx] = block;
        if (!block) continue;
        block->SetIndex(d.dstIdx);
        drop.Insert(0, block->Move(d.dstIdx));
    }
    // Counts the new blocks of each column, so that they start stacked above the board: with five
    // rows, two new blocks in one column start at rows 5 and 6 and fall without overlapping.
    std::array<int, Game1DataLoader::CONSTANT_MAP_COL> above{};
    for (int cell : newList) {
        const int col = Game1DataLoader::GetCol(cell);
        G1Block* block = model()->CreateBlock(model()->GetNumber(cell), cell, gameBox.get());
        blocks[cell] = block;
        if (!block) continue;
        block->SetPosition(Game1DataLoader::CONSTANT_MAP_ROW + above[col]++, col);
        drop.Insert(0, block->Move(cell));
    }
    // A full board has nothing to move, as when a resumed run only has a group to merge. The wait
    // keeps the usual length of a drop.
    if (dropList.empty() && newList.empty()) drop.AppendInterval(kDropSeconds);
    drop.AppendInterval(kDropRestSeconds)
        .AppendCallback([this] {
            Game1DataLoader* m = model();
            if (!m) return;
            // Cleared first, because GameOver refuses to act while it is set. If AutoDelete finds
            // a group, it sets the flag again and GameOver waits for the next drop; a heart still
            // in play holds it back too.
            m->SetIsPlaying(false);
            m->AutoDelete();
            GameOver();
        })
        .SetTarget(this);
    drop.Play();
    // Needed even though a merge sets the flag, since Down can run without one: a resumed run
    // clears the flag just before it calls Down.
    model()->SetIsPlaying(true);
}

void Game1Manager::PlayDoubleAni() {
    // A single merge shows nothing; the banner comes from a count of 2 and the token call from 5.
    if (m_dobleTotal < kBannerFrom) return;
    if (m_img_double) MergeEffects::PlayComboBanner(m_img_double->gameObject(), m_dobleTotal);
    engine::Debug::Log(engine::Format("Double:{0}", m_dobleTotal));
    if (m_dobleTotal >= kTokenFrom) Game1DataLoader::CallSetTokenDef();
}

void Game1Manager::PlayNewNumber(int number) {
    MergeEffects::ShowNewNumber(kNewNumberTemplate, gameObject(), kNewNumberSeconds, [number](engine::GameObject* shown) {
        if (auto* block = shown->GetComponent<G1Block>()) {
            // This block is only on show, so it must not react to taps like one on the board.
            block->RemoveClick();
            block->setNum(number);
        }
    });
}

void Game1Manager::OnRandomHeart() {
    if (!m_img_heart) return;
    engine::GameObject* heart = m_img_heart.get();
    engine::Tweens::Kill(heart);
    heart->transform()->SetLocalPosition(G1Block::CellPosition(model()->HeartIndex()));
    heart->transform()->localScale = {0.2f, 0.2f, 0.2f};
    heart->SetActive(true);
    engine::Sequence appear;
    appear.Append(engine::Tweens::Scale(heart, 1.1f, 0.5f))
        .Append(engine::Tweens::Scale(heart, 1.0f, 0.3f))
        .AppendCallback([ref = engine::Ref<engine::GameObject>(heart)] {
            if (!ref) return;
            // A sequence of its own, so that the growth plays once and only the pulse repeats. It
            // is tied to the heart like the growth, so the kill in UseHeart stops either.
            engine::Sequence pulse;
            pulse.Append(engine::Tweens::Scale(ref.get(), 1.1f, 0.5f))
                .Append(engine::Tweens::Scale(ref.get(), 1.0f, 0.5f))
                .SetLoops(-1)
                .SetTarget(ref.get());
            pulse.Play();
        })
        .SetTarget(heart);
    appear.Play();
}

void Game1Manager::UseHeart(int idx) {
    G1Block* view = blocks[idx].get();
    if (!m_img_heart || !view) {
        // Nothing to animate: the +1 still has to end the heart.
        model()->SetHeartIndex(-1);
        if (view) view->setNum(model()->GetNumber(idx));
        // The heart index is already -1 here, so the model cannot spend the same heart again and
        // come back to this method.
        model()->AutoDelete();
        return;
    }
    engine::GameObject* heart = m_img_heart.get();
    engine::Tweens::Kill(heart);
    heart->transform()->localScale = engine::Vector3::one();
    engine::Ref<G1Block> target(view);
    engine::Sequence jump;
    jump.Append(engine::Tweens::Jump(heart, view->transform()->position(), kHeartJumpHeight, 1, 0.5f))
        .AppendCallback([this, target, idx, ref = engine::Ref<engine::GameObject>(heart)] {
            Game1DataLoader* m = model();
            if (!m || !target) return;
            target->setNum(m->GetNumber(idx));
            if (ref) ref->SetActive(false);
            // A second block with the same number lies over the target, swells and fades, while
            // the target itself stays on the board.
            G1Block* copy = m->CreateBlock(target->Number(), idx, gameBox.get());
            AudioManager::Effect("sound_eff_click_1");
            if (!copy) {
                m->SetHeartIndex(-1);
                m->AutoDelete();
                return;
            }
            // Taps on the copy do nothing while it fades; it leaves the pool for good.
            copy->RemoveClick();
            copy->gameObject()->SetParent(gameObject(), true);
            engine::Ref<G1Block> copyRef(copy);
            engine::Tweens::Scale(copy->gameObject(), 1.5f, 0.5f).Play();
            copy->FadeOut()
                .OnComplete([this, copyRef] {
                    Game1DataLoader* model = this->model();
                    if (!model) return;
                    // The heart ends before AutoDelete runs. Were it still set, a board without a
                    // group would spend the same heart over and over.
                    model->SetHeartIndex(-1);
                    model->AutoDelete();
                    if (copyRef) engine::Destroy(copyRef->gameObject());
                })
                .Play();
            GameOver();
        })
        .SetTarget(heart);
    jump.Play();
}

void Game1Manager::GameOver() {
    Game1DataLoader* m = model();
    // A run is over only when the lives are used up, nothing is moving and no heart is pending,
    // since a merge still to come can add a life.
    if (!m || m->IsPlaying() || m->HeartIndex() != -1 || !m->IsGameOver()) return;
    // The landing and the drop end both ask; one run ends once.
    if (m_overDialog) return;
    m_markTips = false;
    m_overDialog = GameOverDialog::Show<G1UIManager>(1, *m, kResultTemplate);
}
