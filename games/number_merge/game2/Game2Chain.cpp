// The chain half of the game-2 screen: what the model decides after a shot, animated; game over and
// the video refresh of a continue.
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/widgets/OverlayNumber.h"
#include "games/number_merge/blocks/MergeEffects.h"
#include "games/number_merge/dialogs/GameOverDialog.h"
#include "games/number_merge/dialogs/G2UIManager.h"
#include "games/number_merge/game2/G2BoardGenerator.h"
#include "games/number_merge/game2/Game2Manager.h"

namespace {
constexpr const char* kNewNumberTemplate = "Prefabs/G00204";
constexpr const char* kResultTemplate = "Prefabs/G00203";
constexpr int kBannerFrom = 2;
constexpr float kNewNumberSeconds = 0.5f;
constexpr float kCoinSeconds = 0.3f;
constexpr int kPushMerge = 2;
constexpr int kPushRefresh = 3;
constexpr int kRefreshRows = 2;  // the model's clearing of the lowest rows
}  // namespace

void Game2Manager::Delete(const std::vector<int>& list, int index) {
    AudioManager::Effect("sound_eff_clear_2");
    const std::vector<PathRDM> paths = FindPath(list, index);
    m_dobleTotal += 1;
    engine::Sequence merge;
    MergeEffects::SlideMergedBlocks(merge, paths, blocks, [this](engine::GameObject* view) { model()->FreeBlock(view); });
    // Even with nothing to slide (views missing), the merge ends and the chain goes on.
    merge.AppendCallback([this, index] {
            G2BoardGenerator* m = model();
            if (!m) return;
            PlayDoubleAni();
            BackMap(kPushMerge);
            if (G2Block* target = blocks[index].get()) target->setNum(m->GetNumber(index));
            m->Down();
        })
        .SetTarget(this);
    merge.Play();
    model()->SetIsPlaying(true);
    if (txt_score)
        if (auto* score = txt_score->GetComponent<OverlayNumber>()) score->setNum(model()->Score());
}

std::vector<Game2Manager::PathRDM> Game2Manager::FindPath(const std::vector<int>& list, int index) const {
    return MergePaths::Find(list, index);
}

void Game2Manager::Drop(const std::vector<sDropData>& records, const std::vector<int>&) {
    G2BoardGenerator* m = model();
    engine::Sequence fall;
    for (const sDropData& d : records) {
        G2Block* view = blocks[d.srcIdx].get();
        blocks[d.srcIdx] = nullptr;
        blocks[d.dstIdx] = view;
        if (!view) continue;
        view->SetIndex(d.dstIdx);
        fall.Insert(0, view->Move(d.dstIdx));
    }
    // The coin stays on its column's landing cell.
    const int coin = m->CoinIndex();
    if (coin >= 0 && G2BoardGenerator::GetRow(coin) < G2BoardGenerator::kTopRow) {
        const int col = G2BoardGenerator::GetCol(coin);
        for (int r = G2BoardGenerator::kTopRow; r > G2BoardGenerator::GetRow(coin); --r) {
            if (m->GetNumber(r, col) != 0) continue;
            const int cell = G2BoardGenerator::GetIndex(r, col);
            if (m_img_coin) engine::Tweens::LocalMove(m_img_coin.get(), G2Block::CellPosition(cell), kCoinSeconds).Play();
            m->SetCoinIndex(cell);
            break;
        }
    }
    m->SetIsPlaying(true);
    fall.AppendCallback([this] {
            G2BoardGenerator* m = model();
            if (!m) return;
            m->SetIsPlaying(false);
            m->AutoDelete();
            ShowGuide();
            PlayFingerAni();
        })
        .SetTarget(this);
    fall.Play();
}

void Game2Manager::PlayDoubleAni() {
    if (m_dobleTotal < kBannerFrom || !m_img_double) return;
    MergeEffects::PlayComboBanner(m_img_double->gameObject(), m_dobleTotal);
}

void Game2Manager::PlayNewNumber(int number) {
    MergeEffects::ShowNewNumber(kNewNumberTemplate, gameObject(), kNewNumberSeconds, [number](engine::GameObject* shown) {
        if (auto* block = shown->GetComponent<G2Block>()) block->setNum(number);
    });
}

void Game2Manager::GameOver() {
    G2BoardGenerator* m = model();
    m->SetIsStart(false);
    m->SetIsGameOver(true);
    GameOverDialog::Show<G2UIManager>(2, *m, kResultTemplate);
}

void Game2Manager::UseVedioRefresh() {
    G2BoardGenerator* m = model();
    // The lowest block at or below the line, from the model's cells where the board stands now.
    int lowest = -1;
    if (m_mask && m_mask->transform()->anchoredPosition.y > 0) {
        engine::Transform* board = m_map->transform();
        for (int i = 0; i < G2BoardGenerator::kCellCount && lowest < 0; ++i)
            if (m->GetNumber(i) != 0 && AtOrBelowEndLine(board->TransformPoint(G2Block::CellPosition(i)))) lowest = i;
    }
    if (lowest >= 0) {
        MergeEffects::ExplodeBlocks(m->Use(lowest, kRefreshRows), blocks,
                                    [m](engine::GameObject* view) { m->FreeBlock(view); });
    } else {
        // Nothing to clear: the continue still resumes, and the run is stored again at once.
        m->SaveGame();
    }
    BackMap(kPushRefresh);
    m->SetIsStart(true);
    m->SetIsGameOver(false);
}
