// The input half of the game-2 screen: set-up, the sinking board and its push-back, shots from the
// launcher, the coin, the guide and the pause dialog.
#include "games/number_merge/game2/Game2Manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/tween/tweens.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/dialogs/Utils.h"
#include "foundation/events/GameHost.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/language/LanguageComponent.h"
#include "foundation/profile/GM.h"
#include "foundation/progress/TaskData.h"
#include "foundation/widgets/OverlayNumber.h"
#include "games/number_merge/game2/G2BoardGenerator.h"

// Turns touches and frame time into changes of the board model, and shows the model's answers as
// block views. Start checks its parts, draws the saved run and subscribes; from then on Update
// lowers the board, and a touch ends in OnClickBox, which books the shot in the model, flies a
// view up and hands over to Land. Land pushes the board back and asks the model for merges, whose
// events drive the chain. The model's playing flag closes the launcher while something moves, and
// m_isBack stops the sinking during a push. Whatever has to survive a restart is reset in
// RefreshMap.
REGISTER_COMPONENT(Game2Manager);
REGISTER_METHOD_ARG(Game2Manager, OnClickProp, int);

namespace {
constexpr int kGameId = 2;
constexpr int kTaskShots = 100102;
// Indexed by m_step: the first three guided shots go to columns 2, 2 and 3 whatever column was
// touched.
constexpr std::array<int, Game2Manager::kGuideSteps> kGuideColumns = {2, 2, 3};
constexpr float kCell = G2BoardGenerator::CONSTANT_CELL_WIDTH;
constexpr float kPushSeconds = 0.1f;
// BackMap treats any type other than these two as a merge push and uses m_deleteBackLength.
constexpr int kPushShot = 1;
constexpr int kPushRefresh = 3;
constexpr engine::Vector3 kFingerBySlot{70, -70, 0};
}  // namespace

// The strings are the keys under which the template fills these members, so a renamed member still
// needs its old key.
void Game2Manager::Bind(engine::Fields& f) {
    f.Field("m_map", m_map);
    f.Field("m_mask", m_mask);
    f.Field("m_objEndPos", m_objEndPos);
    f.Field("bloodPosList", bloodPosList);
    f.Field("m_pannel_props", m_pannel_props);
    f.Field("m_img_coin", m_img_coin);
    f.Field("m_txt_tips", m_txt_tips);
    f.Field("txt_score", txt_score);
    f.Field("m_downSpeed", m_downSpeed);
    f.Field("m_backLength", m_backLength);
    f.Field("m_deleteBackLength", m_deleteBackLength);
    f.Field("m_upSpeed", m_upSpeed);
    f.Field("m_img_finger", m_img_finger);
    f.Field("m_img_double", m_img_double);
    f.Field("m_data_tiptxts", m_data_tiptxts);
    f.Field("m_touch_map", m_touch_map);
    f.Field("m_touch_box", m_touch_box);
}

// InitLife, SlotAt and the shots index the launcher slots directly, so a wrong slot count disables
// the screen here. That early return comes before Subscribe, which leaves subscribed_ false and
// makes the later Unsubscribe do nothing.
void Game2Manager::Start() {
    model_ = GetComponent<G2BoardGenerator>();
    if (!model_ || !m_map || bloodPosList.size() != G2BoardGenerator::kLauncherSlots) {
        engine::Debug::LogError("game 2: the screen needs its model, its board and five launcher slots");
        SetEnabled(false);
        return;
    }
    // Read before LoadUI, which copies it into m_saveFingerPos as the guide's starting point.
    if (m_img_finger) m_fingerHome = m_img_finger->transform()->localPosition();
    LoadUI();
    LoadBlock();
    Subscribe();
    OnRandomCoin();
}

void Game2Manager::OnDestroy() {
    Unsubscribe();
}

// Each += here needs its matching -= in Unsubscribe. The two std::function-style handles hold one
// handler only, so they are assigned here and cleared with nullptr there.
void Game2Manager::Subscribe() {
    G2BoardGenerator* m = model();
    m->DoRefreshHandle += {this, &Game2Manager::RefreshMap};
    m->DoDeleteHandle += {this, &Game2Manager::Delete};
    m->DoDropHandle += {this, &Game2Manager::Drop};
    m->DoClickBlock += {this, &Game2Manager::OnClickBlock};
    m->DoNullDelete += {this, &Game2Manager::OnNullDelete};
    m->DoCompMaxNumber += {this, &Game2Manager::PlayNewNumber};
    m->DoVedioRefresh += {this, &Game2Manager::UseVedioRefresh};
    m->OnClickReturnHandle = [this](GameHost* host) { OnClickReturn(host); };
    m->OnRandomCoinHandle = [this] { OnRandomCoin(); };
    if (m_touch_map) m_touch_map->onDown = [this](const engine::PointerEventData& e) { OnTouchMap(e); };
    if (m_touch_box) {
        m_touch_box->onDown = [this](const engine::PointerEventData& e) { OnTouchStartBox(e); };
        m_touch_box->onDrag = [this](const engine::PointerEventData& e) { OnTouchMoveBox(e); };
        m_touch_box->onUp = [this](const engine::PointerEventData& e) { onTouchEndBox(e); };
    }
    subscribed_ = true;
}

void Game2Manager::Unsubscribe() {
    G2BoardGenerator* m = model();
    // The model may already be gone at destruction, or Start may have given up before subscribing;
    // in both cases there is nothing to remove.
    if (!m || !subscribed_) return;
    m->DoRefreshHandle -= {this, &Game2Manager::RefreshMap};
    m->DoDeleteHandle -= {this, &Game2Manager::Delete};
    m->DoDropHandle -= {this, &Game2Manager::Drop};
    m->DoClickBlock -= {this, &Game2Manager::OnClickBlock};
    m->DoNullDelete -= {this, &Game2Manager::OnNullDelete};
    m->DoCompMaxNumber -= {this, &Game2Manager::PlayNewNumber};
    m->DoVedioRefresh -= {this, &Game2Manager::UseVedioRefresh};
    m->OnClickReturnHandle = nullptr;
    m->OnRandomCoinHandle = nullptr;
    subscribed_ = false;
}

float Game2Manager::BoardHeight() const {
    return m_map->transform()->rect().height;
}

void Game2Manager::LoadUI() {
    G2BoardGenerator* m = model();
    if (txt_score)
        if (auto* score = txt_score->GetComponent<OverlayNumber>()) {
            score->Reset();
            score->setNum(m->Score());
        }
    InitLife();
    ShowTxtTips();
    const auto [x, y] = GM::GetInstance().GetSavedPos();
    m_map->transform()->anchoredPosition = {x, y};
    // The mask rides exactly one board height above the board. DownMap and BackMap move both by
    // the same amount, so the mask reaches y = 0 when the board has sunk by its full height: with
    // a height of 770, at board y = -770.
    if (m_mask) m_mask->transform()->anchoredPosition = {x, y + BoardHeight()};
    // ShowGuide shifts m_saveFingerPos as the guide advances, so a new run has to put it back.
    m_saveFingerPos = m_fingerHome;
    if (!m->IsFinishGuide()) {
        PlayFingerAni();
        if (m_txt_tips && m_step < static_cast<int>(m_data_tiptxts.size())) m_txt_tips->SetText(m_data_tiptxts[m_step]);
    }
}

// An empty slot leaves its bloodList entry untouched; RefreshMap relies on FreeAllBlocks having
// nulled the entries first.
void Game2Manager::InitLife() {
    const auto& slots = model()->BloodList();
    for (int i = 0; i < G2BoardGenerator::kLauncherSlots; ++i) {
        if (slots[i] == 0 || !bloodPosList[i]) continue;
        G2Block* block = model()->CreateBlock(slots[i], 0, bloodPosList[i].get());
        bloodList[i] = block;
        if (block) block->transform()->SetLocalPosition({0, 0, 0});
    }
}

void Game2Manager::LoadBlock() {
    for (int i = 0; i < G2BoardGenerator::kCellCount; ++i) {
        const int number = model()->GetNumber(i);
        blocks[i] = number != 0 ? model()->CreateBlock(number, i, m_map.get()) : nullptr;
    }
}

// Board views are found as children of the map and freed once there; the loop over `blocks` then
// only drops references, since freeing there again would return the same view twice. Launcher
// views hang under their slots and are freed through bloodList.
void Game2Manager::FreeAllBlocks() {
    G2BoardGenerator* m = model();
    // Views still sliding in a merge or a shot's flight are not in `blocks`.
    for (G2Block* block : m_map->GetComponentsInChildren<G2Block>()) m->FreeBlock(block->gameObject());
    for (auto& block : blocks) block = nullptr;
    for (auto& block : bloodList) {
        if (block) m->FreeBlock(block->gameObject());
        block = nullptr;
    }
}

// Merge and fall sequences carry this screen as their target, so they are killed before the views
// are freed; otherwise their closing callbacks would call Down or AutoDelete on the new run.
void Game2Manager::RefreshMap() {
    // A new run ends whatever the old one was animating.
    engine::Tweens::Kill(this);
    engine::Tweens::Kill(m_map.get());
    if (m_mask) engine::Tweens::Kill(m_mask.get());
    if (m_tranformObjs.size() > 0) ControlPropsPannel(true);
    FreeAllBlocks();
    // Reset by hand rather than left to the push's completion, because that tween has just been
    // killed. Left true, it would stop Update from ever sinking the board.
    m_isBack = false;
    m_backTotal = 0;
    m_dobleTotal = 0;
    m_step = 0;
    LoadBlock();
    LoadUI();
    OnRandomCoin();
}

void Game2Manager::Update() {
    G2BoardGenerator* m = model();
    // During a push the tween owns the board's y, so sinking in the same frames would have two
    // writers on one value.
    if (!m->IsStart() || m->IsHeld() || m->IsGameOver() || !m->IsFinishGuide() || m_isBack) return;
    DownMap();
}

void Game2Manager::DownMap() {
    G2BoardGenerator* m = model();
    // Scaled by frame time: at speed 10 a frame of 0.02 s sinks the board by 0.2 units.
    const float d = m_downSpeed * engine::Time::deltaTime;
    engine::Transform* board = m_map->transform();
    board->anchoredPosition.y -= d;
    if (m_mask) m_mask->transform()->anchoredPosition.y -= d;
    // In memory only: the frame's end commits it with everything else.
    GM::GetInstance().SaveGame("", "", board->anchoredPosition.x, board->anchoredPosition.y);

    // The board keeps sinking during a shot, merge or fall, but the end is judged only once the
    // cells are settled, since a running merge may still remove the block that touches the line.
    if (m->IsPlaying()) return;
    bool over = m_mask && m_mask->transform()->anchoredPosition.y <= 0;
    for (int i = 0; i < G2BoardGenerator::kCellCount && !over; ++i)
        over = blocks[i] && AtOrBelowEndLine(blocks[i]->transform()->position());
    if (over) GameOver();
}

// Works in world space because the end line is not measured in the board's coordinates; lossyScale
// turns the half cell into the same units. Without an end line object the blocks never end the run
// and only the mask test in DownMap does.
bool Game2Manager::AtOrBelowEndLine(engine::Vector3 world) const {
    if (!m_objEndPos) return false;
    // A block's lower edge on the line: half a cell above its centre, in world units.
    const float margin = kCell / 2 * m_map->transform()->lossyScale().y;
    return world.y <= m_objEndPos->transform()->position().y + margin;
}

void Game2Manager::BackMap(int type) {
    const float amount = type == kPushShot ? static_cast<float>(m_backLength)
                         : type == kPushRefresh ? static_cast<float>(kRefreshBackLength)
                                                : static_cast<float>(m_deleteBackLength);
    engine::Transform* board = m_map->transform();
    m_backTotal += amount;
    // The push stops at y = 0, the board's highest position. At y = -120 a shot's 50 leads to -70;
    // at y = -30 the same 50 would reach 20, so the total is cut to 30. The mask uses the cut
    // total too and keeps its distance.
    if (board->anchoredPosition.y + m_backTotal > 0) m_backTotal = -board->anchoredPosition.y;
    m_isBack = true;
    engine::Tweens::Kill(m_map.get());
    if (m_mask) {
        engine::Tweens::Kill(m_mask.get());
        engine::Tweens::AnchorPosY(m_mask.get(), m_mask->transform()->anchoredPosition.y + m_backTotal, kPushSeconds)
            .Play();
    }
    engine::Tweens::AnchorPosY(m_map.get(), board->anchoredPosition.y + m_backTotal, kPushSeconds)
        .OnComplete([self = engine::Ref<Game2Manager>(this)] {
            if (!self) return;
            self->m_isBack = false;
            self->m_backTotal = 0;
        })
        .Play();
}

bool Game2Manager::RefusesShots() const {
    return model()->IsHeld() || model()->IsPlaying();
}

void Game2Manager::OnClickBox(int col) {
    G2BoardGenerator* m = model();
    if (m->IsGameOver()) return;
    // The first touch starts the run, and with it the sinking, even when the shot itself is then
    // refused.
    if (!m->IsStart()) m->SetIsStart(true);
    if (RefusesShots()) return;
    if (!m->IsFinishGuide()) {
        // Steps 0, 1 and 2 take the scripted columns and leave m_step at 3. The fourth shot keeps
        // the player's column, moves m_step to 4 and finishes the guide, after which the tip
        // returns to its first text.
        if (m_step < kGuideSteps) {
            col = kGuideColumns[m_step];
            ++m_step;
        } else {
            m_step = kGuideSteps + 1;
            m->FinishGuide();
            if (m_txt_tips && !m_data_tiptxts.empty()) m_txt_tips->SetText(m_data_tiptxts[0]);
        }
    }
    // A combo belongs to one shot: Delete counts its merges up from here, and the banner appears
    // from the second.
    m_dobleTotal = 0;
    const int row = m->AddBock(col);
    // A negative row means the model did not take the shot, so no view is made and the launcher
    // keeps its number.
    if (row < 0) return;
    const int cell = G2BoardGenerator::GetIndex(row, col);

    G2Block* view = m->CreateBlock(m->GetNumber(cell), cell, m_map.get());
    m->AddLife();
    if (LauncherBlock()) LauncherBlock()->setNum(m->GetBlood());
    // Stays set for the whole flight, so no second shot can start before Land clears it.
    m->SetIsPlaying(true);
    HideTxtTips();
    StopFingerAni();
    AudioManager::Effect("sound_eff_click_1");
    // The model already holds the number, so without a view the shot lands at once; otherwise the
    // playing flag would stay set and block the launcher.
    if (!view) {
        Land(cell, nullptr);
        return;
    }
    engine::Transform* shot = view->transform();
    // CreateBlock places the view at its cell, so that position is the flight's end and must be
    // read before the view is moved to the launcher.
    const engine::Vector3 target = shot->localPosition();
    shot->SetPosition(bloodPosList[col]->transform()->position());
    // Both heights are local to the board, so the time follows the distance: 350 units at speed
    // 500 take 0.7 s. The lower bound of 0 covers a launcher standing level with or above the
    // target cell.
    const float seconds = std::max(0.0f, (target.y - shot->localPosition().y) / m_upSpeed);
    engine::Ref<G2Block> ref(view);
    engine::Tweens::LocalMove(view->gameObject(), target, seconds)
        .OnComplete([this, self = engine::Ref<Game2Manager>(this), ref, cell] {
            if (self && ref) Land(cell, ref.get());
        })
        .Play();
}

void Game2Manager::Land(int cell, G2Block* view) {
    G2BoardGenerator* m = model();
    // During the flight the view is missing from `blocks`, so the end-line test cannot see it; it
    // must be entered before the model looks for merges, which may slide or free it.
    blocks[cell] = view;
    BackMap(kPushShot);
    // Cleared before the model's Delete, because the merge handler sets the flag again; clearing
    // it afterwards would open the launcher in the middle of a merge.
    m->SetIsPlaying(false);
    m->Delete(cell);
    if (cell == m->CoinIndex()) PayCoin();
    TaskData::GetInstance().Add(kTaskShots, 1, true);
}

void Game2Manager::PayCoin() {
    GM::GetInstance().AddDiamond(1, true);
    // With the index at -1 no landing cell can match it, so a coin is paid once.
    model()->SetCoinIndex(-1);
    if (m_img_coin) m_img_coin->SetActive(false);
}

void Game2Manager::OnTouchMap(const engine::PointerEventData& e) {
    engine::Transform* board = m_map->transform();
    const engine::Vector3 local = board->InverseTransformPoint({e.position.x, e.position.y, 0});
    // Local x counts from the board's centre, so half the width is added to count from its left
    // edge. The floor matters for touches outside: half a cell left of the edge gives -0.5, which
    // floor turns into -1 and the next check rejects, while a plain cast would give column 0.
    const int col = static_cast<int>(std::floor((local.x + board->rect().width / 2) / kCell));
    if (col < 0 || col >= G2BoardGenerator::CONSTANT_MAP_COL) return;
    OnClickBox(col);
}

int Game2Manager::SlotAt(engine::Vector2 position) const {
    for (int i = 0; i < static_cast<int>(bloodPosList.size()); ++i) {
        if (!bloodPosList[i]) continue;
        engine::Transform* slot = bloodPosList[i]->transform();
        const engine::Vector3 local = slot->InverseTransformPoint({position.x, position.y, 0});
        if (slot->rect().Contains({local.x, local.y})) return i;
    }
    return -1;
}

// Only the view's parent changes; the block stays in bloodList under the current slot. A slot of
// -1 leaves it where it was, so dragging off the launcher keeps the last slot shown.
void Game2Manager::MoveCurrentTo(int slot) {
    G2Block* current = LauncherBlock();
    if (!current || slot < 0 || !bloodPosList[slot]) return;
    current->gameObject()->SetParent(bloodPosList[slot].get(), false);
    current->transform()->SetLocalPosition({0, 0, 0});
}

void Game2Manager::OnTouchStartBox(const engine::PointerEventData& e) {
    if (RefusesShots()) return;
    MoveCurrentTo(SlotAt(e.position));
}

void Game2Manager::OnTouchMoveBox(const engine::PointerEventData& e) {
    MoveCurrentTo(SlotAt(e.position));
}

void Game2Manager::onTouchEndBox(const engine::PointerEventData& e) {
    const int slot = SlotAt(e.position);
    // The launcher block goes home before the shot, since OnClickBox flies a separate new view
    // from the chosen slot and gives this one the next number. A release outside the slots only
    // brings it back.
    MoveCurrentTo(G2BoardGenerator::kCurrentSlot);
    if (slot >= 0) OnClickBox(slot);
}

// The shot made no merge, so no fall will follow to resume the guide. ShowGuide goes first because
// it may move the position from which PlayFingerAni starts.
void Game2Manager::OnNullDelete() {
    ShowGuide();
    PlayFingerAni();
}

void Game2Manager::OnRandomCoin() {
    if (!m_img_coin) return;
    const int coin = model()->CoinIndex();
    m_img_coin->SetActive(coin >= 0);
    if (coin >= 0) m_img_coin->transform()->SetLocalPosition(G2Block::CellPosition(coin));
}

void Game2Manager::ShowTxtTips() {
    if (!m_txt_tips) return;
    engine::GameObject* tip = m_txt_tips->gameObject();
    tip->SetActive(true);
    // The pulse loops without end and hiding the tip does not kill it, so a second one must not be
    // stacked on the first.
    if (engine::Tweens::IsTweening(tip)) return;
    engine::Sequence pulse;
    pulse.Append(engine::Tweens::Scale(tip, 0.95f, 1)).Append(engine::Tweens::Scale(tip, 1, 1)).SetLoops(-1).SetTarget(tip);
    pulse.Play();
}

void Game2Manager::HideTxtTips() {
    if (m_txt_tips) m_txt_tips->gameObject()->SetActive(false);
}

void Game2Manager::PlayFingerAni() {
    if (!m_img_finger || model()->IsFinishGuide()) return;
    engine::GameObject* finger = m_img_finger.get();
    // A bob killed halfway leaves the finger up to 10 units low, so every start places it anew.
    // The two relative moves cancel out, which keeps the loop from drifting.
    finger->transform()->SetLocalPosition(m_saveFingerPos);
    finger->SetActive(true);
    engine::Tweens::Kill(finger);
    engine::Sequence point;
    point.Append(engine::Tweens::LocalMove(finger, {0, -10, 0}, 0.5f).SetRelative())
        .Append(engine::Tweens::LocalMove(finger, {0, 10, 0}, 0.3f).SetRelative())
        .SetLoops(-1)
        .SetTarget(finger);
    point.Play();
}

void Game2Manager::StopFingerAni() {
    if (!m_img_finger) return;
    engine::Tweens::Kill(m_img_finger.get());
    m_img_finger->SetActive(false);
}

void Game2Manager::ShowGuide() {
    if (model()->IsFinishGuide()) return;
    ShowTxtTips();
    if (m_txt_tips && m_step < static_cast<int>(m_data_tiptxts.size())) m_txt_tips->SetText(m_data_tiptxts[m_step]);
    // The third guided shot goes to column 3 instead of 2, so the finger moves one cell to the
    // right.
    if (m_step == 2) m_saveFingerPos.x += kCell;
    if (m_step == 3 && bloodPosList.back()) {
        const engine::Vector3 world = bloodPosList.back()->transform()->position();
        m_saveFingerPos = transform()->InverseTransformPoint(world) + kFingerBySlot;
    }
}

void Game2Manager::LeaveRun() {
    GM& gm = GM::GetInstance();
    gm.SaveScore(kGameId, 0);
    gm.SetSavedGameID(0);
    gm.ResetToNewGame();
    gm.ResetConsumeCount();
    model()->SetScore(0);
    model()->SetCurPropId(0);
}

void Game2Manager::OnClickReturn(GameHost* host) {
    G2BoardGenerator* m = model();
    // Pausing waits for a settled board, and a finished run has its own dialog.
    if (m->IsPlaying() || m->IsGameOver()) return;
    // A selected prop also holds the run, so it is dropped first; otherwise closing the pause
    // dialog would leave the board held.
    if (m->CurPropId() != 0) {
        m->SetCurPropId(0);
        ControlPropsPannel(true);
    }
    m->SetIsPuase(true);
    // The dialog's callbacks can run after the screen is destroyed, so each checks this Ref first.
    engine::Ref<Game2Manager> self(this);
    Utils::ShowPause(
        m->Score(),
        [self, host] {
            if (!self) return;
            self->LeaveRun();
            GlobalEventHandle::EmitDoGoHome();
            GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
            if (host) host->HideTopBtn();
        },
        [self] {
            if (!self) return;
            // Runs before StartNewGame, so that the clearing of score and prop falls on the old
            // run and not on the new one.
            self->LeaveRun();
            self->model()->StartNewGame();
        },
        [self] {
            if (self) self->model()->SetIsPuase(false);
        });
}
