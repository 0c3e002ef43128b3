/*
 * Plays a fixed lesson on a row of three cells, with m_step as the position in the script. A tap
 * on a cell or a drop on the right one reaches OnClick, which raises the step and sends the front
 * life to its cell through MoveBloodToMap. Merge steps go on through Merge, AddLife and Drop; Drop
 * raises the step again and brings the next row. OnClick sets m_isPuase and it is cleared once the
 * row waits for a move, so moves do not overlap. m_maps and m_lifes hold the numbers, m_blocks and
 * bloodList their views, and each pair must change together.
 */
#include "games/number_merge/game1/G1BoardManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/store.h"
#include "engine/data/templates.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/raycaster.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/dialogs/Utils.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/language/LanguageComponent.h"
#include "foundation/profile/Constant.h"
#include "games/number_merge/game1/GuideFinger.h"
#include "games/number_merge/game1/LifeTiles.h"

REGISTER_COMPONENT(G1BoardManager);
REGISTER_METHOD(G1BoardManager, OnClickReturn);
REGISTER_METHOD(G1BoardManager, OnClickSkip);
REGISTER_METHOD(G1BoardManager, OnTouchScreen);

namespace {
constexpr const char* kCellTemplate = "Prefabs/G00101";
constexpr int kCellSize = G1Block::kCellSize;
// The scripted rows: the first is on the board at the start, each later one drops in at a step.
constexpr std::array<std::array<int, G1BoardManager::kCells>, 6> kNextMap = {{
    {0, 1, 0},
    {1, 0, 1},
    {3, 1, 0},
    {3, 0, 3},
    {2, 0, 2},
    {2, 0, 2},
}};
const engine::Vector3 kFingerOffset{100, -70, 0};
constexpr float kIntroShift = 500;
constexpr float kFlightSeconds = 0.2f;
constexpr float kFadeSeconds = 0.8f;  // G1BlockEvent::FadeOut
constexpr float kSlideSeconds = 0.3f;
constexpr float kTileAboveFinger = 100;

// The row that drops in at a step, by its index in kNextMap; -1 for no drop.
int RowOfStep(int step) {
    // Drop arrives at exactly these steps: at 3 after the first plain move, at the others after a
    // merge.
    switch (step) {
        case 3:
            return 1;
        case 6:
            return 2;
        case 8:
            return 3;
        case 10:
            return 4;
        case 12:
            return 5;
        default:
            return -1;
    }
}

// The cell the front tile moves onto once the step counter reached `step`; -1 for no move.
int MoveOfStep(int step) {
    // These are the steps OnClick has just raised m_step to, one above the step at which the
    // player was waiting: waiting at 3, the move makes it 4 and the life goes to cell 0.
    switch (step) {
        case 2:
        case 7:
        case 9:
        case 11:
            return 1;
        case 4:
            return 0;
        case 5:
            return 2;
        default:
            return -1;
    }
}

// At these steps the added life makes all three cells equal: at step 5 the row 2,2,1 becomes
// 2,2,2, and at step 9 the row 3,4,3 takes a -1 and becomes 3,3,3.
bool IsMergeStep(int step) { return step == 5 || step == 7 || step == 9 || step == 11; }
}  // namespace

void G1BoardManager::Bind(engine::Fields& f) {
    f.Field("m_tips01", m_tips01);
    f.Field("m_img_finger", m_img_finger);
    f.Field("gameBox", gameBox);
    f.Field("bloodBox", bloodBox);
    f.Field("m_mask", m_mask);
    f.Field("bloodPosList", bloodPosList);
}

void G1BoardManager::Start() {
    // Later code indexes bloodPosList by life slot without a check, so a short list is refused
    // here. m_isPuase stays true on this path, so OnClick and the drag handlers ignore input.
    if (!gameBox || !bloodBox || !m_mask || !m_img_finger || bloodPosList.size() < bloodList.size()) {
        engine::Debug::LogError("tutorial: the page needs its board, life box, mask, finger and five slots");
        return;
    }
    LoadUI();
}

void G1BoardManager::Update() {
    Utils::BackListener(gameObject(), [this] { OnClickReturn(); });
}

void G1BoardManager::OnDestroy() {
    // Run ties its sequences to this component, but the finger hints are tied to the finger object
    // and need a kill of their own.
    engine::Tweens::Kill(this);
    if (m_img_finger) engine::Tweens::Kill(m_img_finger.get());
}

void G1BoardManager::Run(engine::Sequence& seq) {
    seq.SetTarget(this);
    seq.Play();
}

engine::Vector3 G1BoardManager::CellPosition(int c, int row) const {
    // Cell 1 lies at x 0, with cells 0 and 2 one cell size to either side. Row 1 is one cell
    // higher and is where dropping cells start.
    return {static_cast<float>(c * kCellSize - kCellSize), static_cast<float>(row * kCellSize), 0};
}

G1Block* G1BoardManager::MakeCell(int value, int c, int row) {
    engine::GameObject* obj = engine::Templates::Instantiate(kCellTemplate, gameBox.get());
    G1Block* block = obj ? obj->GetComponent<G1Block>() : nullptr;
    if (!block) {
        // An instance without a G1Block cannot serve as a cell, so it is destroyed instead of
        // being left on the board.
        if (obj) engine::Destroy(obj);
        return nullptr;
    }
    block->Init(value, c);
    // The block's own click is taken off first, so that a tap runs this screen's OnClick. The
    // tapped cell does not matter: the step decides where the life goes.
    block->RemoveClick();
    if (auto* button = obj->GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnClick(); });
    obj->transform()->SetLocalPosition(CellPosition(c, row));
    return block;
}

G1BlockEvent* G1BoardManager::MakeTile(int value, int slot) {
    G1BlockEvent* tile = LifeTiles::Make(value, slot, bloodBox.get(), bloodPosList);
    if (!tile) return nullptr;
    LifeTiles::Bind(tile, this);
    bloodList[slot] = tile;
    return tile;
}

void G1BoardManager::LoadUI() {
    m_maps = kNextMap[0];
    for (int c = 0; c < kCells; ++c) m_blocks[c] = m_maps[c] != 0 ? MakeCell(m_maps[c], c, 0) : nullptr;
    // All five tiles start locked; OnTouchScreen frees the front one.
    for (int i = 0; i < static_cast<int>(bloodList.size()); ++i)
        if (G1BlockEvent* tile = MakeTile(m_lifes[i], i)) tile->SetDisableDrag(true);

    if (m_tips01) m_tips01->SetText("TXT_NO_50043");
    m_img_finger->SetActive(false);
    engine::Transform* board = gameBox->transform();
    engine::Transform* tiles = bloodBox->transform();
    // The resting places are read before the shift because they are the goals of the slide: the
    // board comes in from 500 units to the left, the lives from 500 units to the right.
    const engine::Vector3 boardHome = board->localPosition(), tilesHome = tiles->localPosition();
    board->SetLocalPosition({boardHome.x - kIntroShift, boardHome.y, boardHome.z});
    tiles->SetLocalPosition({tilesHome.x + kIntroShift, tilesHome.y, tilesHome.z});
    engine::Sequence intro;
    intro.Append(engine::Tweens::LocalMove(gameBox.get(), boardHome, 1).SetEase(engine::Ease::OutBack))
        .Join(engine::Tweens::LocalMove(bloodBox.get(), tilesHome, 1).SetEase(engine::Ease::OutBack))
        .AppendCallback([this] {
            // If a touch has already taken the script to step 1, this call does nothing and only
            // the pause is left to clear.
            OnTouchScreen();
            m_isPuase = false;
        });
    Run(intro);
}

void G1BoardManager::OnTouchScreen() {
    if (m_step != 0) return;
    m_step = 1;
    DragHint(1);
    if (bloodList[0]) bloodList[0]->SetDisableDrag(false);
}

int G1BoardManager::TargetCell() const {
    // Each cell given here equals MoveOfStep of the next step, and the two tables must stay in
    // line: at step 4 the goal is cell 2, and the move made as step 5 goes to cell 2. The -1 of
    // the other steps also keeps SendTileHome from starting a hint.
    switch (m_step) {
        case 1:
        case 6:
        case 8:
        case 10:
            return 1;
        case 3:
            return 0;
        case 4:
            return 2;
        default:
            return -1;
    }
}

void G1BoardManager::StopFinger() {
    // The hints loop without end, so hiding the finger alone would let the next cycle show it
    // again.
    engine::Tweens::Kill(m_img_finger.get());
    m_img_finger->SetActive(false);
}

void G1BoardManager::DragHint(int c) {
    StopFinger();
    if (!bloodList[0] || !m_blocks[c]) return;
    engine::GameObject* finger = m_img_finger.get();
    engine::Ref<engine::GameObject> fingerRef(finger), mask(m_mask), tile(bloodList[0]->gameObject());
    // The goal is worked out once, while the callback at the head of each cycle puts the finger
    // back on the tile wherever it is then. The references are tested there because the loop can
    // outlive the tile.
    const engine::Vector3 to = GuideFinger::At(m_mask.get(), m_blocks[c]->gameObject(), kFingerOffset);
    engine::Sequence hint;
    hint.AppendCallback([fingerRef, mask, tile] {
            if (!fingerRef || !mask || !tile) return;
            GuideFinger::PlaceAt(fingerRef.get(), mask.get(), tile.get(), kFingerOffset);
            fingerRef->SetActive(true);
        })
        .Append(engine::Tweens::Move(finger, to, 1))
        .AppendInterval(0.5f)
        .SetLoops(-1)
        .SetTarget(finger);
    hint.Play();
}

void G1BoardManager::TapHint() {
    StopFinger();
    // The middle cell is fixed here because the steps that use this hint, 6, 8 and 10, all have
    // their goal there.
    if (!m_blocks[1]) return;
    engine::GameObject* finger = m_img_finger.get();
    engine::Ref<engine::GameObject> fingerRef(finger), mask(m_mask), cell(m_blocks[1]->gameObject());
    engine::Sequence hint;
    hint.AppendCallback([fingerRef, mask, cell] {
            if (!fingerRef || !mask || !cell) return;
            GuideFinger::PlaceAt(fingerRef.get(), mask.get(), cell.get(), kFingerOffset);
            fingerRef->SetActive(true);
        })
        .Append(engine::Tweens::LocalMove(finger, {0, -10, 0}, 0.5f).SetRelative())
        .Append(engine::Tweens::LocalMove(finger, {0, 10, 0}, 0.5f).SetRelative())
        .SetLoops(-1)
        .SetTarget(finger);
    hint.Play();
}

void G1BoardManager::onBegainDragLife(engine::GameObject* tile, const engine::PointerEventData&) {
    // Presses while the script runs an animation, or after its end, do nothing.
    if (m_isPuase || !bloodList[0] || tile != bloodList[0]->gameObject()) return;
    m_pressed = true;
    // A tween still running on the tile, such as its growth in AddLife, would pull against the
    // drag.
    engine::Tweens::Kill(tile);
    engine::Tweens::Scale(tile, 1, 0.1f).Play();
    tile->SetParent(gameObject(), true);
}

void G1BoardManager::OnDragLife(engine::GameObject* tile, const engine::PointerEventData& e) {
    if (m_isPuase || !m_pressed || !bloodList[0] || tile != bloodList[0]->gameObject()) return;
    StopFinger();
    // The pointer is turned into this screen's local space, which fits because the press made the
    // tile a child of this object. The lift of 100 keeps the tile visible above the finger.
    engine::Vector3 local = transform()->InverseTransformPoint({e.position.x, e.position.y, 0});
    local.y += kTileAboveFinger;
    tile->transform()->SetLocalPosition(local);
}

void G1BoardManager::SendTileHome(G1BlockEvent* tile) {
    // Locked until it is back in place, so it cannot be grabbed on the way. Slot 0 is the only
    // home needed, since the drag handlers turn away every tile but the front one.
    tile->SetDisableDrag(true);
    engine::GameObject* obj = tile->gameObject();
    engine::Tweens::Kill(obj);
    obj->SetParent(bloodBox.get(), true);
    const engine::Transform* slot = bloodPosList[0]->transform();
    engine::Ref<G1BlockEvent> ref(tile);
    const int target = TargetCell();
    engine::Sequence back;
    back.Append(engine::Tweens::LocalMove(obj, slot->localPosition(), 0.1f))
        .Join(engine::Tweens::Scale(obj, slot->localScale, 0.1f))
        .AppendCallback([this, ref, target] {
            if (ref) ref->SetDisableDrag(false);
            if (target >= 0) DragHint(target);
        });
    Run(back);
}

void G1BoardManager::OnEndDragLife(engine::GameObject* tile, const engine::PointerEventData&) {
    // Cleared before any test, so that a release which is turned away leaves no old press behind
    // for the next drag.
    const bool pressed = m_pressed;
    m_pressed = false;
    G1BlockEvent* front = bloodList[0].get();
    if (m_isPuase || !pressed || !front || tile != front->gameObject()) return;
    const engine::Vector3 world = tile->transform()->position();
    const engine::Transform* board = gameBox->transform();
    if (!engine::RectContainsWorldPoint(board, {world.x, world.y})) {
        SendTileHome(front);
        return;
    }
    const engine::Vector3 p = board->InverseTransformPoint(world);
    const engine::Vector2 size = board->size();
    // Distance from the board's lower left corner, counted in cells and rounded down: 2.4 cells
    // from the left is column 2.
    const int c = static_cast<int>(std::floor((p.x + size.x / 2) / kCellSize));
    const int r = static_cast<int>(std::floor((p.y + size.y / 2) / kCellSize));
    if (c < 0 || c > 4 || r < 0 || r > 4) return;
    const int target = TargetCell();
    if (target < 0) return;
    // The index counts five columns to a row while the goals run from 0 to 2, so only row 0 can
    // match: row 1, column 0 gives 5.
    if (r * 5 + c == target) {
        OnClick();
        return;
    }
    SendTileHome(front);
}

void G1BoardManager::OnClick() {
    if (m_isPuase) return;
    // Set before anything moves, so a second tap during the animation cannot skip a step. After
    // the drop of step 12 nothing clears it, which ends the script.
    m_isPuase = true;
    m_step += 1;
    StopFinger();
    const int cell = MoveOfStep(m_step);
    if (cell >= 0) MoveBloodToMap(cell);
    AudioManager::Effect("sound_eff_click_1");
}

void G1BoardManager::MoveBloodToMap(int c) {
    G1BlockEvent* front = bloodList[0].get();
    G1Block* view = m_blocks[c].get();
    const int v = m_lifes[0];
    // The numbers change at once and the views follow. At step 2, lives 1,1,1,2,-1 and row 0,1,0
    // become 1,1,2,-1,0 and 0,2,0.
    std::move(m_lifes.begin() + 1, m_lifes.end(), m_lifes.begin());
    m_lifes.back() = 0;
    m_maps[c] += v;

    if (front) {
        engine::GameObject* tile = front->gameObject();
        tile->SetParent(gameObject(), true);
        const engine::Vector3 to = view ? view->transform()->position() : tile->transform()->position();
        // The flight outlives this call and ShiftUp below rearranges bloodList, so tile, cell and
        // step are captured now. The step has to be a copy: at step 7 the merge takes 0.3 seconds
        // and Drop then makes m_step 8, while the fade of 0.8 seconds is still running.
        engine::Ref<G1BlockEvent> flying(front);
        engine::Ref<G1Block> cell(view);
        const int step = m_step;
        engine::Sequence flight;
        flight.Append(engine::Tweens::Move(tile, to, kFlightSeconds))
            .AppendCallback([this, flying, cell, c, step] {
                if (cell) cell->setNum(m_maps[c]);
                if (IsMergeStep(step)) Merge();
                if (flying && cell) {
                    flying->FadeOut(cell->GetCurrentColor()).SetTarget(this).Play();
                    engine::Tweens::Scale(flying->gameObject(), 1.5f, 0.5f).SetTarget(this).Play();
                }
            })
            .AppendInterval(kFadeSeconds)
            .AppendCallback([this, flying, step] {
                if (flying) engine::Destroy(flying->gameObject());
                // Step 4 brings no new row; the same row waits for another life, on cell 2. Merge
                // steps need nothing more here, since Merge calls Drop itself.
                if (step == 4) {
                    if (m_tips01) m_tips01->SetText("TXT_NO_50046");
                    DragHint(2);
                    m_isPuase = false;
                } else if (step == 2) {
                    Drop();
                }
            });
        Run(flight);
    }

    LifeTiles::ShiftUp(bloodList, bloodPosList, kFlightSeconds);
}

void G1BoardManager::Merge() {
    engine::Sequence merge;
    // Empties the cell in m_blocks and m_maps at once and keeps just a reference for the slide.
    // Drop thus finds the cell free, and the old view is destroyed when it arrives.
    auto slideAway = [&](int from, int to, float at) {
        G1Block* block = m_blocks[from].get();
        m_blocks[from] = nullptr;
        m_maps[from] = 0;
        if (!block) return;
        engine::Ref<engine::GameObject> obj(block->gameObject());
        merge.Insert(at, engine::Tweens::LocalMove(block->gameObject(), CellPosition(to), kSlideSeconds));
        merge.InsertCallback(at + kSlideSeconds, [obj] {
            if (obj) engine::Destroy(obj.get());
        });
    };
    const int target = m_step == 5 ? 2 : 1;
    // At step 5 the cells fold up in turn, 0 onto 1 and then 1 onto 2, which takes 0.6 seconds. In
    // the other merges both sides close on the middle together in 0.3.
    if (m_step == 5) {
        slideAway(0, 1, 0);
        slideAway(1, 2, kSlideSeconds);
    } else {
        slideAway(0, 1, 0);
        slideAway(2, 1, 0);
    }
    merge.AppendCallback([this, target] {
        // Runs after the last slide, so the number rises when the views have met: the three 2s of
        // step 5 leave one 3 in cell 2.
        m_maps[target] += 1;
        if (m_blocks[target]) m_blocks[target]->setNum(m_maps[target]);
        AddLife();
        Drop();
    });
    Run(merge);
}

void G1BoardManager::AddLife() {
    // The first empty slot is taken. After the move of step 5 the lives are 2,-1,0,0,0, so the -2
    // goes to slot 2 and is played at step 11.
    auto slot = std::find(m_lifes.begin(), m_lifes.end(), 0);
    if (slot == m_lifes.end()) return;
    *slot = m_step == 5 ? -2 : 1;
    const int i = static_cast<int>(slot - m_lifes.begin());
    G1BlockEvent* tile = MakeTile(*slot, i);
    if (!tile) return;
    tile->transform()->localScale = engine::Vector3::one();
    tile->SetDisableDrag(i != 0);
    engine::Sequence grow;
    grow.Append(engine::Tweens::Scale(tile->gameObject(), bloodPosList[i]->transform()->localScale, 0.3f));
    Run(grow);
}

void G1BoardManager::SetMaskText(const char* key) {
    engine::GameObject* text = m_mask->Find("txt");
    if (!text) return;
    text->SetActive(true);
    if (auto* label = text->GetComponent<LanguageComponent>()) label->SetText(key);
}

void G1BoardManager::Drop() {
    m_step += 1;
    const int row = RowOfStep(m_step);
    engine::Sequence drop;
    if (row >= 0) {
        for (int c = 0; c < kCells; ++c) {
            const int value = kNextMap[row][c];
            // A zero leaves the cell alone, which keeps the merged number: at step 6 the row 3,1,0
            // over 0,0,3 gives 3,1,3, ready for the life 2.
            if (value == 0) continue;
            if (m_blocks[c]) engine::Destroy(m_blocks[c]->gameObject());
            G1Block* block = MakeCell(value, c, 1);
            m_blocks[c] = block;
            m_maps[c] = value;
            if (block) drop.Insert(0, engine::Tweens::LocalMove(block->gameObject(), CellPosition(c), kSlideSeconds));
        }
    }
    drop.AppendInterval(0);
    drop.AppendCallback([this] {
        // Runs when the row has landed. Each case sets its text and hint before it opens input
        // again.
        switch (m_step) {
            case 3:
                if (m_tips01) m_tips01->SetText("TXT_NO_50045");
                DragHint(0);
                m_isPuase = false;
                break;
            case 6:
                if (m_tips01) m_tips01->SetText("TXT_NO_50047");
                TapHint();
                m_isPuase = false;
                break;
            case 8:
                SetMaskText("TXT_NO_50049");
                TapHint();
                m_isPuase = false;
                break;
            case 10:
                SetMaskText("TXT_NO_50050");
                TapHint();
                m_isPuase = false;
                break;
            default:
                // The script ends here; the player leaves with skip or return.
                break;
        }
    });
    Run(drop);
}

void G1BoardManager::OnClickSkip() {
    // Only skipping stores the flag; OnClickReturn leaves it as it was, even when the script has
    // run to its end.
    engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_01, 1);
    GlobalEventHandle::EmitClickPageButtonHandle("Game01", 0);
    engine::Destroy(gameObject());
}

void G1BoardManager::OnClickReturn() {
    engine::Destroy(gameObject());
    GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
}
