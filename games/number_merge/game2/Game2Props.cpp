// The props of the game-2 screen: selecting one holds the run and lends the board to the home
// screen's prop panel; a tapped block then takes the prop: its price is charged, the model clears its
// cells, and the fall and the chain follow.
#include "engine/text/format.h"
#include "engine/tween/tweens.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/dialogs/ToastManager.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "foundation/progress/AchiveData.h"
#include "games/number_merge/blocks/MergeEffects.h"
#include "games/number_merge/game2/G2BoardGenerator.h"
#include "games/number_merge/game2/Game2Manager.h"

namespace {
constexpr int kAchiveProps = 4;
constexpr float kApplyPause = 0.5f;

// Prop ids count from 1, so id 1 reads entry 0. An id outside the table gives -1, which
// OnClickProp takes as a reason to ignore the click.
int PropPrice(int prop) {
    if (prop < 1 || prop > static_cast<int>(Constant::COMMON_CONFIG_PROP.size())) return -1;
    return Constant::COMMON_CONFIG_PROP[prop - 1];
}

const char* PropSound(int prop) {
    switch (prop) {
        case 1: return "sound_eff_item_bomb";
        case 2: return "sound_eff_item_hammer";
        default: return "sound_eff_item_star";
    }
}

void ShowHighlight(engine::GameObject* button, bool shown) {
    if (!button) return;
    if (engine::GameObject* highlight = button->Find("img01")) highlight->SetActive(shown);
}
}  // namespace

// Selects a prop or drops the one already held, and only while the run has started and nothing is
// playing. The price is merely checked here; OnClickBlock charges it once a block is chosen.
void Game2Manager::OnClickProp(int id) {
    G2BoardGenerator* m = model();
    if (!m || m->IsPlaying() || !m->IsStart()) return;
    const int price = PropPrice(id);
    if (price < 0) return;
    if (!GM::GetInstance().isFullGEM(price)) {
        ToastManager::Show("TXT_NO_50001", true);
        return;
    }
    // With a prop held, an affordable click only drops the selection, even when it falls on
    // another prop: holding 1 and clicking 2 leaves 0, and 2 needs a second click.
    if (m->CurPropId() != 0) {
        m->SetCurPropId(0);
        ControlPropsPannel(true);
        return;
    }
    // The id must be set first, because ControlPropsPannel builds the icon's name from CurPropId.
    m->SetCurPropId(id);
    ControlPropsPannel(false);
}

void Game2Manager::ControlPropsPannel(bool isClose) {
    if (isClose) {
        for (size_t i = 0; i < m_tranformObjs.size(); ++i) {
            engine::GameObject* obj = m_tranformObjs[i].get();
            if (!obj) continue;
            // The prop icon was lent after the blocks, so the last entry goes back to the prop
            // panel and loses its highlight, while the others return to the map and lose their
            // click listener.
            if (i + 1 == m_tranformObjs.size()) {
                if (m_pannel_props) obj->SetParent(m_pannel_props.get(), true);
                ShowHighlight(obj, false);
                continue;
            }
            obj->SetParent(m_map.get(), true);
            if (auto* block = obj->GetComponent<G2Block>()) block->RemoveClick();
        }
        m_tranformObjs.clear();
        GlobalEventHandle::EmitDoUseProps(true, {});
        return;
    }
    m_tranformObjs.clear();
    std::vector<engine::GameObject*> lent;
    for (const auto& block : blocks) {
        if (!block) continue;
        block->AddClickListener();
        lent.push_back(block->gameObject());
    }
    if (engine::GameObject* icon = gameObject()->Find(engine::Format("img_pros/item{0}", model()->CurPropId()))) {
        ShowHighlight(icon, true);
        lent.push_back(icon);
    }
    for (engine::GameObject* obj : lent) m_tranformObjs.emplace_back(obj);
    GlobalEventHandle::EmitDoUseProps(false, lent);
}

void Game2Manager::OnClickBlock(G2Block* block) {
    G2BoardGenerator* m = model();
    const int prop = m->CurPropId();
    if (!block || prop == 0 || m->IsPlaying()) return;
    const int cell = block->Index();
    // The tapped view must still be the one held in its cell; a stale view would otherwise spend
    // the prop on whatever block stands there now.
    if (cell < 0 || cell >= G2BoardGenerator::kCellCount || blocks[cell].get() != block) return;
    // The id was copied to prop above, so the selection can be dropped and the board handed back
    // before the charge. A failed payment then leaves nothing selected and nothing lent.
    m->SetCurPropId(0);
    ControlPropsPannel(true);
    // Gems may have gone since the prop was chosen.
    if (!GM::GetInstance().ConsumeGEM(PropPrice(prop))) {
        ToastManager::Show("TXT_NO_50001", true);
        return;
    }
    m_dobleTotal = 0;
    ApplyProp(cell, prop);
}

void Game2Manager::ApplyProp(int cell, int prop) {
    G2BoardGenerator* m = model();
    AudioManager::Effect(PropSound(prop));
    MergeEffects::ExplodeBlocks(m->Use(cell, prop), blocks, [m](engine::GameObject* view) { m->FreeBlock(view); });
    AchiveData::GetInstance().Add(kAchiveProps, 1, true);
    // While this flag stands, both click handlers return early, so no second prop can start before
    // the fall.
    m->SetIsPlaying(true);
    // The fall begins half a second after the blocks explode, and the model is fetched again
    // because it may be gone by then.
    engine::Sequence settle;
    settle.AppendInterval(kApplyPause)
        .AppendCallback([this] {
            if (G2BoardGenerator* m = model()) m->Down();
        })
        .SetTarget(this);
    settle.Play();
}
