// The props of the game-1 screen: selecting one lends the board to the home screen's prop panel; a
// tapped cell then gets the prop's falling image, the model clears its cells and the drop follows.
#include <cmath>

#include "engine/text/format.h"
#include "engine/tween/tweens.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/MergeEffects.h"
#include "games/number_merge/blocks/ParticlesControl.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "games/number_merge/game1/Game1Manager.h"

namespace {
// Local height the prop images drop from. With the speed below it sets the fall time, so a cell at
// y = -100 is reached in (100 + 700) / 800 = 1 second.
constexpr float kFallFrom = 700;
constexpr float kFallSpeed = 800;  // units a second
constexpr float kApplyPause = 0.5f;

// Prop ids start at 1 and the price array at 0, hence the shift. An id outside the array costs 0
// instead of reading past its end.
int PropPrice(int prop) {
    if (prop < 1 || prop > static_cast<int>(Constant::COMMON_CONFIG_PROP.size())) return 0;
    return Constant::COMMON_CONFIG_PROP[prop - 1];
}

engine::GameObject* PropButton(engine::GameObject* screen, int prop) {
    return screen->Find(engine::Format("img_pros/item{0}", prop));
}

void ShowHighlight(engine::GameObject* button, bool shown) {
    if (!button) return;
    if (engine::GameObject* highlight = button->Find("img01")) highlight->SetActive(shown);
}
}  // namespace

// Works as a toggle: while a prop is selected, a click on any prop button cancels it rather than
// switching to the new one. The gem check here only opens the shop early; UseProps repeats it when
// a cell is tapped.
void Game1Manager::OnClickProp(int type) {
    m_markTips = true;
    if (Busy()) return;
    Game1DataLoader* m = model();
    if (m->CurPropId() != 0) {
        m->SetCurPropId(0);
        ControlPropsPannel(true);
        return;
    }
    if (!GM::GetInstance().isFullGEM(PropPrice(type))) {
        GlobalEventHandle::EmitClickPageButtonHandle("shop", 0);
        return;
    }
    // The id has to be set before the panel call, which looks up the button to lend by CurPropId.
    m->SetCurPropId(type);
    ControlPropsPannel(false);
}

// With isDel true it takes back what an earlier call lent; with false it lends the block views and
// the selected button. m_tranformObjs remembers the loan between the two calls, so each lending
// needs its return before the views sit in gameBox again.
void Game1Manager::ControlPropsPannel(bool isDel) {
    if (isDel) {
        for (size_t i = 0; i < m_tranformObjs.size(); ++i) {
            engine::GameObject* obj = m_tranformObjs[i].get();
            if (!obj) continue;
            // The button was pushed last when lending, so position alone tells it from the blocks:
            // it goes home to the props panel, the blocks to gameBox.
            const bool isButton = i + 1 == m_tranformObjs.size();
            engine::GameObject* home = isButton ? m_pannel_props.get() : gameBox.get();
            if (home) obj->SetParent(home, true);
            if (isButton) ShowHighlight(obj, false);
        }
        m_tranformObjs.clear();
        GlobalEventHandle::EmitDoUseProps(true, {});
        return;
    }
    m_tranformObjs.clear();
    std::vector<engine::GameObject*> lent;
    for (const auto& block : blocks)
        if (block) lent.push_back(block->gameObject());
    if (engine::GameObject* button = PropButton(gameObject(), model()->CurPropId())) {
        ShowHighlight(button, true);
        lent.push_back(button);
    }
    for (engine::GameObject* obj : lent) m_tranformObjs.emplace_back(obj);
    GlobalEventHandle::EmitDoUseProps(false, lent);
}

void Game1Manager::UseProps(G1Block* block) {
    Game1DataLoader* m = model();
    const int prop = m->CurPropId();
    m_dobleTotal = 0;
    if (ParticlesControl* effects = ParticlesControl::GetInstance()) effects->StopChooseAllEffic();
    // Gems may have gone since the prop was chosen; the player short of them goes to the shop.
    if (!GM::GetInstance().isFullGEM(PropPrice(prop))) {
        m->SetCurPropId(0);
        ControlPropsPannel(true);
        GlobalEventHandle::EmitClickPageButtonHandle("shop", 0);
        return;
    }
    // Marks the run as playing before the board is handed back, so it already counts as busy when
    // the blocks return to gameBox.
    m->SetIsPlaying(true);
    ControlPropsPannel(true);
    // The cell index is captured rather than the view, because the callback runs after the fall
    // and needs only the board position. CurPropId stays set all that time; ApplyProp clears it at
    // the end.
    const int cell = block->Index();
    PlayUseProp(block, prop, [this, cell] { ApplyProp(cell); });
}

void Game1Manager::PlayUseProp(G1Block* toBlock, int propID, std::function<void()> callback) {
    engine::GameObject* image =
        propID >= 1 && propID <= static_cast<int>(m_img_props.size()) ? m_img_props[propID - 1].get() : nullptr;
    if (!image) {
        // Without its picture the prop still applies, so the run never stays busy.
        if (callback) callback();
        return;
    }
    const engine::Vector3 cell = ScreenPosition(toBlock->gameObject());
    // The image is reused on every use, so tweens still running from the last one must stop before
    // it is placed again.
    engine::Tweens::Kill(image);
    image->transform()->SetLocalPosition({cell.x, kFallFrom, 0});
    image->SetActive(true);

    engine::Vector3 land{cell.x, cell.y, 0};
    if (propID == 2) land.x += 80;
    if (propID == 3 && gameBox) land = gameBox->transform()->localPosition();
    // Duration follows distance, so low cells take longer to reach than high ones at the same
    // average speed.
    const float fall = std::fabs(land.y - kFallFrom) / kFallSpeed;

    engine::Sequence drop;
    // Undoes the end state of the previous use: prop 2 finishes turned by -50 + 90 = 40 degrees,
    // prop 3 finishes at scale 15 and fully transparent. Without this, the next fall would start
    // tilted, or huge and invisible.
    if (propID == 2) image->transform()->localEulerAngles = {0, 0, 0};
    if (propID == 3) {
        image->transform()->localScale = engine::Vector3::one();
        if (auto* picture = image->GetComponent<engine::Image>()) picture->color = engine::Color::white();
    }
    drop.Append(engine::Tweens::LocalMove(image, land, fall).SetEase(engine::Ease::OutBounce));
    if (propID == 2) {
        drop.AppendInterval(0.2f)
            .Append(engine::Tweens::RotateBy(image, -50, 0.2f))
            .Append(engine::Tweens::RotateBy(image, 90, 0.1f));
    } else if (propID == 3) {
        drop.AppendInterval(0.2f).Append(engine::Tweens::Scale(image, 15, 0.5f));
        if (auto* picture = image->GetComponent<engine::Image>())
            drop.Join(engine::Tweens::Fade(picture, 0, 0.5f));
    }
    // Runs after the last tween, so the board changes only once the picture has finished. The
    // image is held by Ref because it may be destroyed during the fall.
    drop.AppendCallback([ref = engine::Ref<engine::GameObject>(image), callback = std::move(callback)] {
            if (ref) ref->SetActive(false);
            if (callback) callback();
        })
        .SetTarget(image);
    drop.Play();
}

void Game1Manager::ApplyProp(int cell) {
    Game1DataLoader* m = model();
    if (!m) return;
    // Use runs first, as an argument: the model has already cleared the cells when the views
    // explode, and each view goes back to the model's pool through FreeBlock.
    MergeEffects::ExplodeBlocks(m->Use(cell), blocks, [m](engine::GameObject* view) { m->FreeBlock(view); });
    engine::Sequence settle;
    settle.AppendInterval(kApplyPause)
        .AppendCallback([this] {
            // The model is fetched again because it may have gone during the half-second pause.
            // CurPropId is cleared only after Down, so handlers that Down calls directly still see
            // the prop as selected.
            Game1DataLoader* model = this->model();
            if (!model) return;
            model->Down();
            model->SetCurPropId(0);
        })
        .SetTarget(this);
    settle.Play();
}
