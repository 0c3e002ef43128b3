/*
 * Turns taps and drags on the game-1 screen into model moves, and keeps the block and life-tile
 * views in step with the model. Start builds the views from the board and queue, then subscribes
 * to the model's events. A tap or an accepted drop ends in MoveBloodToMap, which changes the
 * numbers in the model at once, flies the tile to the cell and calls the model's Delete when it
 * lands. Busy holds input back while a move plays or a heart is pending. The blocks array is
 * indexed by cell and bloodList by queue slot, with null for an empty place.
 */
#include "games/number_merge/game1/Game1Manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/data/store.h"
#include "engine/data/templates.h"
#include "engine/text/format.h"
#include "engine/tween/tweens.h"
#include "engine/ui/raycaster.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/dialogs/Utils.h"
#include "foundation/events/GameHost.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "foundation/progress/TaskData.h"
#include "foundation/widgets/OverlayNumber.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/G1BlockEvent.h"
#include "games/number_merge/dialogs/DialogSteps.h"
#include "games/number_merge/game1/G1Dialog.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "games/number_merge/game1/GuideFinger.h"
#include "games/number_merge/game1/LifeTiles.h"

REGISTER_COMPONENT(Game1Manager);
REGISTER_METHOD_ARG(Game1Manager, OnClickProp, int);

namespace {
constexpr const char* kTipTemplate = "Prefabs/G00106";
constexpr int kTaskMoves = 100102;
constexpr float kFlightSeconds = 0.2f;
constexpr float kSlideSeconds = 0.2f;
constexpr float kSnapSeconds = 0.1f;
constexpr float kTileFadeScale = 1.5f;
constexpr float kTileFadeSeconds = 0.8f;  // G1BlockEvent::FadeOut
constexpr float kFingerBob = 10;
// The tile floats this far above the finger, so the player sees where it lands.
constexpr float kTileAboveFinger = 100;

}  // namespace

void Game1Manager::Bind(engine::Fields& f) {
    f.Field("gameBox", gameBox);
    f.Field("bloodBox", bloodBox);
    f.Field("bloodPosList", bloodPosList);
    f.Field("m_pannel_props", m_pannel_props);
    f.Field("txt_score", txt_score);
    f.Field("m_img_double", m_img_double);
    f.Field("m_img_props", m_img_props);
    f.Field("m_figner", m_figner);
    f.Field("m_mask", m_mask);
    f.Field("m_img_heart", m_img_heart);
    f.Field("m_fingerRect2", m_fingerRect2);
}

// The model deals or resumes its run before this Start, so the board and queue are ready to be
// drawn. A failed check returns before Subscribe, which leaves subscribed_ false and makes the
// later Unsubscribe do nothing.
void Game1Manager::Start() {
    model_ = GetComponent<Game1DataLoader>();
    if (!model_ || !gameBox || !bloodBox || bloodPosList.size() < bloodList.size()) {
        engine::Debug::LogError("game 1: the screen needs its model, board, life box and five slots");
        return;
    }
    LoadUI();
    LoadBlock();
    Subscribe();
    // Comes last because the guide lifts blocks and the front life tile, which must exist by then.
    runGuide();
}

void Game1Manager::OnDestroy() {
    Unsubscribe();
}

void Game1Manager::Subscribe() {
    Game1DataLoader* m = model();
    m->DoRefreshHandle += {this, &Game1Manager::RefreshMap};
    m->DoDeleteHandle += {this, &Game1Manager::Delete};
    m->DoDropHandle += {this, &Game1Manager::Drop};
    m->DoCompMaxNumber += {this, &Game1Manager::PlayNewNumber};
    m->DoClickBlock += {this, &Game1Manager::OnClickBlock};
    m->DoFillLife += {this, &Game1Manager::InitLife};
    // These three are plain function slots, not multicast delegates: assigning one replaces
    // whatever handler was there.
    m->OnClickReturnHandle = [this](GameHost* host) { OnClickReturn(host); };
    m->OnRandomHeartHandle = [this] { OnRandomHeart(); };
    m->OnUseHeartHandle = [this](int idx) { UseHeart(idx); };
    subscribed_ = true;
}

// Must mirror Subscribe entry for entry. The three function slots capture this, so they are
// cleared before the screen goes away.
void Game1Manager::Unsubscribe() {
    Game1DataLoader* m = model();
    if (!m || !subscribed_) return;
    m->DoRefreshHandle -= {this, &Game1Manager::RefreshMap};
    m->DoDeleteHandle -= {this, &Game1Manager::Delete};
    m->DoDropHandle -= {this, &Game1Manager::Drop};
    m->DoCompMaxNumber -= {this, &Game1Manager::PlayNewNumber};
    m->DoClickBlock -= {this, &Game1Manager::OnClickBlock};
    m->DoFillLife -= {this, &Game1Manager::InitLife};
    m->OnClickReturnHandle = nullptr;
    m->OnRandomHeartHandle = nullptr;
    m->OnUseHeartHandle = nullptr;
    subscribed_ = false;
}

// A heart index of -1 means no heart is pending. A missing model also counts as busy, so callers
// may use model() freely once this returns false.
bool Game1Manager::Busy() const {
    return !model() || model()->IsPlaying() || model()->HeartIndex() != -1;
}

void Game1Manager::LoadUI() {
    RefreshScore(false);
    InitLife();
    if (m_img_heart) m_img_heart->SetActive(false);
}

void Game1Manager::LoadBlock() {
    // Slot i shows cell i, counted from the bottom row: i = 7 is row 1, column 2.
    for (int i = 0; i < Game1DataLoader::kCellCount; ++i)
        blocks[i] = model()->CreateBlock(model()->GetNumber(i), i, gameBox.get());
}

// Rebuilds the queue views from the model, destroying the old tiles first because CreateNewLife
// overwrites the slot without freeing it. Only slot 0 may be dragged, since lives are played from
// the front.
void Game1Manager::InitLife() {
    const auto& lives = model()->BloodList();
    for (int i = 0; i < static_cast<int>(bloodList.size()); ++i) {
        if (bloodList[i]) engine::Destroy(bloodList[i]->gameObject());
        bloodList[i] = nullptr;
        // Zero marks an empty queue slot, and its view stays null.
        if (lives[i] == 0) continue;
        if (G1BlockEvent* tile = CreateNewLife(lives[i], bloodBox.get(), i)) tile->SetDisableDrag(i != 0);
    }
    m_markTips = true;
}

G1BlockEvent* Game1Manager::CreateNewLife(int number, engine::GameObject* parent, int idx) {
    G1BlockEvent* tile = LifeTiles::Make(number, idx, parent, bloodPosList);
    if (!tile) return nullptr;
    LifeTiles::Bind(tile, this);
    bloodList[idx] = tile;
    return tile;
}

// With isAni and an OverlayNumber present, the counter is handed the new score and the label is
// left to it. In the other cases the counter, if there is one, is restarted at the score and the
// text is written directly.
void Game1Manager::RefreshScore(bool isAni) {
    if (!txt_score) return;
    auto* rolling = txt_score->GetComponent<OverlayNumber>();
    const int score = model()->Score();
    if (isAni && rolling) {
        rolling->setNum(score);
        return;
    }
    if (rolling) {
        rolling->Reset();
        rolling->SetStartNumber(score);
    }
    if (auto* label = txt_score->GetComponent<engine::Text>())
        label->text = engine::Format(score < 1000 ? "{0}" : "{0:0,00}", score);
}

// Redraws everything after the model has replaced its run. The guide ends first so that lifted
// blocks return to their own parent before they go back to the pool; left under the mask, they
// would be pooled there.
void Game1Manager::RefreshMap() {
    EndGuide();
    for (auto& block : blocks) {
        if (block) model()->FreeBlock(block->gameObject());
        block = nullptr;
    }
    for (auto& tile : bloodList) {
        if (tile) engine::Destroy(tile->gameObject());
        // Cleared so that InitLife, called through LoadUI below, does not destroy the same tile
        // again.
        tile = nullptr;
    }
    m_overDialog = nullptr;
    LoadBlock();
    LoadUI();
    runGuide();
}

engine::Vector3 Game1Manager::ScreenPosition(const engine::GameObject* object) const {
    return transform()->InverseTransformPoint(object->transform()->position());
}

void Game1Manager::OnClickBlock(G1Block* block) {
    if (!block || Busy()) return;
    // Prop id 0 means no prop is selected, so the tap plays the front life onto this cell.
    if (model()->CurPropId() == 0) {
        MoveBloodToMap(block);
        return;
    }
    UseProps(block);
}

void Game1Manager::onBegainDragLife(engine::GameObject* tile, const engine::PointerEventData&) {
    if (!bloodList[0] || tile != bloodList[0]->gameObject() || Busy()) return;
    engine::Tweens::Kill(tile);
    engine::Tweens::Scale(tile, 1, kSnapSeconds).Play();
}

void Game1Manager::OnDragLife(engine::GameObject* tile, const engine::PointerEventData& e) {
    if (!bloodList[0] || tile != bloodList[0]->gameObject() || Busy()) return;
    // Holds the idle tip back while the player is dragging; OnEndDragLife allows it again.
    m_markTips = false;
    // Drag events arrive repeatedly, so a new scale tween starts only when none is running on the
    // tile.
    if (!engine::Tweens::IsTweening(tile) && tile->transform()->localScale.x != 1)
        engine::Tweens::Scale(tile, 1, kSnapSeconds).Play();
    // Outside the guide the tile moves from the life box to the screen itself. During the guide it
    // stays under the mask that lifted it.
    if (m_guideStatus != 0 && tile->parent() != gameObject()) tile->SetParent(gameObject(), true);
    // The parent is the screen, or the guide's mask that covers it.
    engine::Vector3 local = tile->parent()->transform()->InverseTransformPoint({e.position.x, e.position.y, 0});
    local.y += kTileAboveFinger;
    tile->transform()->SetLocalPosition(local);
}

// Returns the front tile to slot 0, moving and scaling together. Dragging is off until it arrives,
// so the player cannot grab it halfway, and the Ref covers a tile destroyed before the callback
// runs.
void Game1Manager::SendTileHome(G1BlockEvent* tile) {
    tile->SetDisableDrag(true);
    engine::Tweens::Kill(tile->gameObject());
    const engine::Transform* slot = bloodPosList[0]->transform();
    engine::Ref<G1BlockEvent> ref(tile);
    engine::Sequence back;
    back.Append(engine::Tweens::Move(tile->gameObject(), slot->position(), kSnapSeconds))
        .Join(engine::Tweens::Scale(tile->gameObject(), slot->localScale, kSnapSeconds))
        .AppendCallback([ref] {
            if (ref) ref->SetDisableDrag(false);
        })
        .SetTarget(tile->gameObject());
    back.Play();
}

void Game1Manager::OnEndDragLife(engine::GameObject* tile, const engine::PointerEventData& e) {
    G1BlockEvent* front = bloodList[0].get();
    if (!front || tile != front->gameObject() || Busy()) return;
    m_markTips = true;
    // The pointer was released without a drag, so the tile has not left its slot and only its
    // scale needs restoring.
    if (!e.dragging) {
        front->SetDisableDrag(true);
        engine::Ref<G1BlockEvent> ref(front);
        engine::Tweens::Scale(tile, bloodPosList[0]->transform()->localScale, kSnapSeconds)
            .OnComplete([ref] {
                if (ref) ref->SetDisableDrag(false);
            })
            .Play();
        return;
    }
    // The drop is judged by the tile's position, not the finger's, because the tile floats above
    // the finger.
    const engine::Vector3 world = tile->transform()->position();
    const engine::Transform* board = gameBox->transform();
    if (!engine::RectContainsWorldPoint(board, {world.x, world.y})) {
        SendTileHome(front);
        return;
    }
    const engine::Vector3 p = board->InverseTransformPoint(world);
    const engine::Vector2 size = board->size();
    // Adding half the size measures from the bottom-left corner of a centred board. With a
    // 600-wide square board and 120-wide cells, x = -50 gives 250 / 120, column 2, and y = 130
    // gives 430 / 120, row 3, so cell 17. The floor matters just outside the edge: -0.1 becomes -1
    // and is rejected, where a plain cast would give 0.
    const int col = static_cast<int>(std::floor((p.x + size.x / 2) / G1Block::kCellSize));
    const int row = static_cast<int>(std::floor((p.y + size.y / 2) / G1Block::kCellSize));
    if (col < 0 || col >= Game1DataLoader::CONSTANT_MAP_COL || row < 0 || row >= Game1DataLoader::CONSTANT_MAP_ROW)
        return;
    AudioManager::Effect("sound_eff_click_1");
    const int cell = Game1DataLoader::GetIndex(row, col);
    // While the guide runs, a drop on a cell other than kGuideCell sends the tile back.
    if ((m_guideStatus == 0 && cell != kGuideCell) || !blocks[cell]) {
        SendTileHome(front);
        return;
    }
    MoveBloodToMap(blocks[cell].get());
}

// Plays the front life onto a cell. The model is updated immediately and the views catch up when
// the tile lands, so the callback works with the cell and number captured here instead of reading
// them later.
void Game1Manager::MoveBloodToMap(G1Block* toObj) {
    Game1DataLoader* m = model();
    G1BlockEvent* front = bloodList[0].get();
    if (!front) return;
    // The first move completes the guide and stores that for later sessions. EndGuide runs before
    // the tile is reparented for its flight, otherwise it would pull the tile back to the life
    // box.
    if (m_guideStatus == 0) {
        m_guideStatus = 1;
        engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_0102, 1);
        EndGuide();
    }
    const int cell = toObj->Index();
    m->AddNumber(cell, m->GetBlood());
    const int number = m->GetNumber(cell);

    engine::GameObject* tile = front->gameObject();
    tile->SetParent(gameObject(), true);
    engine::Ref<G1Block> target(toObj);
    engine::Ref<G1BlockEvent> flying(front);
    engine::Sequence flight;
    flight.Append(engine::Tweens::Move(tile, toObj->transform()->position(), kFlightSeconds))
        .AppendCallback([this, target, flying, cell, number] {
            Game1DataLoader* model = this->model();
            if (!model) return;
            // A result below 1 empties the cell: its block returns to the pool and the view slot
            // becomes null, matching the model.
            if (target && number < 1) {
                model->FreeBlock(target->gameObject());
                blocks[cell] = nullptr;
            } else if (target) {
                target->setNum(number);
                if (flying) {
                    flying->FadeOut(target->GetCurrentColor()).Play();
                    engine::Tweens::Scale(flying->gameObject(), kTileFadeScale, 0.5f).Play();
                }
            }
            m_dobleTotal = 0;
            // Releases the lock taken at the end of this method, before Delete looks for a merge
            // around the landed cell.
            model->SetIsPlaying(false);
            model->Delete(cell);
            TaskData::GetInstance().Add(kTaskMoves, 1, true);
            GameOver();
        });
    // A surviving number leaves the tile fading over its block, so it is destroyed about 0.2 + 0.8
    // = 1 second after the start. On an emptied cell there is no fade and it goes right after
    // landing.
    if (number > 0) flight.AppendInterval(kTileFadeSeconds);
    flight.AppendCallback([flying] {
              if (flying) engine::Destroy(flying->gameObject());
          })
        .SetTarget(tile);
    flight.Play();

    // The flight holds the old front tile through its own Ref, so the queue can close up without
    // waiting for the landing.
    LifeTiles::ShiftUp(bloodList, bloodPosList, kSlideSeconds);
    // Locks input for the flight; the landing callback unlocks it.
    m->SetIsPlaying(true);
}

void Game1Manager::Update() {
    Game1DataLoader* m = model();
    // The tip counts down only when the second queue slot is empty, meaning at most one life is
    // left. Clearing m_markTips pauses the count without resetting it.
    if (!m || m->BloodList()[1] != 0 || !m_markTips) return;
    m_tips_time += engine::Time::deltaTime;
    if (m_tips_time < kTipSeconds) return;
    m_tips_time = 0;
    // Keeps the tip from opening again while it is on screen; closing it turns the countdown back
    // on.
    m_markTips = false;
    ShowTipDialog();
}

void Game1Manager::ShowTipDialog() {
    auto* tip = DialogSteps::Make<G1Dialog>(kTipTemplate);
    if (!tip) return;
    engine::Ref<Game1Manager> self(this);
    tip->OnClickAdsHandle = [self] {
        if (!self) return;
        self->OnClickProp(1);
        self->m_markTips = false;
    };
    tip->OnClickCloseHandle = [self] {
        if (self) self->m_markTips = true;
    };
    DialogManager::Instance()->show(tip->gameObject(), false);
}

void Game1Manager::runGuide() {
    m_guideStatus = engine::PlayerPrefs::GetInt(Constant::LOCALDATA_GUIDEKEY_0102, 0);
    if (m_guideStatus != 0) {
        if (m_mask) m_mask->SetActive(false);
        return;
    }
    std::vector<engine::GameObject*> lifted;
    // Row 2, columns 1 to 3: the middle three cells of the board, since 2 * 5 + 1 = 11.
    for (int cell : {11, 12, 13})
        if (blocks[cell]) lifted.push_back(blocks[cell]->gameObject());
    if (bloodList[0]) lifted.push_back(bloodList[0]->gameObject());
    ToMask(lifted, false);
    if (!m_figner || !m_mask || !blocks[kGuideCell]) return;

    // Ends any earlier bob, so two loops never move the finger at once.
    StopFinger();
    engine::GameObject* finger = m_figner.get();
    engine::Ref<engine::GameObject> fingerRef(finger), maskRef(m_mask), cellRef(blocks[kGuideCell]->gameObject());
    const engine::Vector3 offset = m_fingerRect2;
    engine::Sequence bob;
    bob.AppendCallback([fingerRef, maskRef, cellRef, offset] {
           // Runs at the start of each loop, putting the finger back in place so the relative
           // moves of -10 and +10 cannot drift over time.
           if (!fingerRef || !maskRef || !cellRef) return;
           GuideFinger::PlaceAt(fingerRef.get(), maskRef.get(), cellRef.get(), offset);
           fingerRef->SetActive(true);
       })
        .Append(engine::Tweens::LocalMove(finger, {0, -kFingerBob, 0}, 0.5f).SetRelative())
        .Append(engine::Tweens::LocalMove(finger, {0, kFingerBob, 0}, 0.5f).SetRelative())
        .SetLoops(-1)
        .SetTarget(finger);
    bob.Play();
}

void Game1Manager::StopFinger() {
    if (!m_figner) return;
    // Killed before hiding, because the loop's callback would otherwise switch the finger on
    // again.
    engine::Tweens::Kill(m_figner.get());
    m_figner->SetActive(false);
}

// Harmless when no guide is running: the lifted list is then empty, so RefreshMap can call it
// every time.
void Game1Manager::EndGuide() {
    StopFinger();
    ToMask({}, true);
}

// With isOut false, lifts the listed objects onto the mask and remembers their parents. With isOut
// true, ignores the list, hides the mask and puts the remembered objects back.
void Game1Manager::ToMask(const std::vector<engine::GameObject*>& list, bool isOut) {
    if (isOut) {
        if (m_mask) m_mask->SetActive(false);
        // Objects destroyed since they were lifted are skipped.
        for (auto& lifted : m_transformList)
            if (lifted.self && lifted.parent) lifted.self->SetParent(lifted.parent.get(), true);
        m_transformList.clear();
        return;
    }
    if (!m_mask) return;
    m_mask->SetActive(true);
    for (engine::GameObject* obj : list) {
        // The parent is recorded before SetParent changes it, or there would be no way back.
        m_transformList.push_back({obj->parent(), obj});
        obj->SetParent(m_mask.get(), true);
    }
}

// Abandons the run by dropping the selected prop and zeroing the stored score, saved game id,
// consume count and live score. The board is not touched; a restart deals a new one through
// StartNewGame.
void Game1Manager::LeaveRun() {
    if (model()->CurPropId() != 0) ControlPropsPannel(true);
    model()->SetCurPropId(0);
    GM& gm = GM::GetInstance();
    gm.SaveScore(1, 0);
    gm.SetSavedGameID(0);
    gm.ResetConsumeCount();
    model()->SetScore(0);
}

void Game1Manager::OnClickReturn(GameHost* obj) {
    // A pending heart still has to land: its fade scores and saves the run.
    if (Busy()) return;
    // No tip may open over the pause dialog. Restarting or resuming allows it again, while going
    // home leaves it off.
    m_markTips = false;
    engine::Ref<Game1Manager> self(this);
    Utils::ShowPause(
        model()->Score(),
        [self, obj] {
            if (!self) return;
            self->LeaveRun();
            GlobalEventHandle::EmitDoGoHome();
            GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
            if (obj) obj->HideTopBtn();
        },
        [self] {
            if (!self) return;
            // The old run is cleared before the new one is dealt, and the tip countdown then
            // starts from zero. Resuming keeps the time already counted.
            self->LeaveRun();
            self->model()->StartNewGame();
            self->m_tips_time = 0;
            self->m_markTips = true;
        },
        [self] {
            if (self) self->m_markTips = true;
        });
}
