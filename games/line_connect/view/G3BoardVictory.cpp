// The board view's win pulse, which ends in the win dialog, and the guide finger.
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/templates.h"
#include "engine/tween/tweens.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/profile/GM.h"
#include "games/line_connect/menu/G3WinDialog.h"
#include "games/line_connect/view/G3BoardManager.h"

namespace {

// The pulse: each background dips, swells and settles, later the further it lies from the top-left.
constexpr float kPulseStep = 0.04f;
constexpr float kPulseGap = 0.2f;
constexpr float kPulseDelayPerCell = 0.1f;

// The guide's finger path of each stage on the guide level: the cell it starts on, then each cell it
// moves to and how long it takes.
struct FingerPath {
    int first;
    std::vector<std::pair<int, float>> moves;
};
const FingerPath kFingerPaths[] = {
    {19, {{24, 0.4f}, {20, 1.4f}, {15, 0.3f}}},
    {16, {{6, 0.5f}, {8, 0.5f}}},
    {13, {{14, 0.4f}, {4, 0.8f}, {0, 1.3f}, {10, 0.6f}}},
    {12, {{17, 0.4f}, {18, 0.5f}}},
};
constexpr int kFingerStages = 4;
constexpr float kFingerRest = 0.2f;

}  // namespace

void G3BoardManager::ShowVictory() {
    if (m_victoryShown || !m_model) return;
    m_victoryShown = true;
    m_isCanClick = false;
    AudioManager::Effect("sound_eff_star_2");
    engine::Tweens::Kill(this);
    // The winning move may still be held: show the solved board as it pulses.
    RefreshBoard();
    engine::Sequence pulse;
    for (auto& block : m_boards) {
        if (!block) continue;
        const float t = (block->Row() + block->Col()) * kPulseDelayPerCell;
        pulse.Insert(t, engine::Tweens::Scale(block->gameObject(), 0.95f, kPulseStep));
        pulse.Insert(t + kPulseGap, engine::Tweens::Scale(block->gameObject(), 1.05f, kPulseStep));
        pulse.Insert(t + 2 * kPulseGap, engine::Tweens::Scale(block->gameObject(), 1.0f, kPulseStep));
    }
    engine::Ref<G3BoardManager> self = this;
    pulse.OnComplete([self] {
        if (self) self->OpenWinDialog();
    });
    pulse.SetTarget(this);
    m_victory = pulse.Play();
}

void G3BoardManager::OpenWinDialog() {
    const LevelModel level = m_model->Map_config();
    DialogManager* dialogs = DialogManager::Instance();
    engine::GameObject* object = dialogs ? engine::Templates::Instantiate(WIN_TEMPLATE, dialogs->gameObject()) : nullptr;
    G3WinDialog* dialog = object ? object->GetComponent<G3WinDialog>() : nullptr;
    if (!dialog) {
        // The win still counts; the board stays solved and the pause dialog leads on.
        engine::Debug::LogError("game 3 win dialog cannot be shown");
        if (object) engine::Destroy(object);
        m_model->SaveScore();
        m_isCanClick = true;
        return;
    }
    dialog->Load(level.ID, level.Next, level.G003, level.Award, level.Target * 10);
    dialog->IsShowAward(GM::GetInstance().GetScoreRecord(G3BoardGenerator::GAME_ID) + 1 <= level.ID);
    m_model->SaveScore();
    m_model->SetMask_isVictory(true);
    dialogs->show(object, true);
}

void G3BoardManager::PlayHandAnimation(int idx) {
    if (idx < 0 || idx >= kFingerStages || !guide_finger) {
        StopHandAnimation();
        return;
    }
    m_finger.Kill();
    engine::GameObject* finger = guide_finger.get();
    finger->SetActive(true);
    const FingerPath& path = kFingerPaths[idx];
    const engine::Vector3 start = GetBlockPosition(path.first);
    engine::Sequence walk;
    walk.AppendCallback([finger, start] { finger->transform()->SetLocalPosition(start); });
    for (auto [cell, seconds] : path.moves) walk.Append(engine::Tweens::LocalMove(finger, GetBlockPosition(cell), seconds));
    walk.AppendInterval(kFingerRest);
    walk.SetLoops(-1).SetTarget(finger);
    finger->transform()->SetLocalPosition(start);
    m_finger = walk.Play();
}

void G3BoardManager::StopHandAnimation() {
    m_finger.Kill();
    if (!guide_finger) return;
    engine::Tweens::Kill(guide_finger.get());
    guide_finger->SetActive(false);
}
