// The board view's pointer and its pause dialog.
#include <functional>

#include "engine/input/input.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/raycaster.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/dialogs/Pause.h"
#include "foundation/dialogs/Utils.h"
#include "foundation/events/GameHost.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/GM.h"
#include "games/line_connect/view/G3BoardManager.h"

namespace {

// The root counts as within itself, and a null object is within nothing.
bool IsWithin(const engine::GameObject* object, const engine::GameObject* root) {
    for (; object; object = object->parent())
        if (object == root) return true;
    return false;
}

}  // namespace

engine::Vector2 G3BoardManager::InputPosTransformToLocalPos(engine::Vector2 pointer, const engine::GameObject* obj) const {
    // The pointer comes in canvas units, which are the UI's world space.
    return obj->transform()->InverseTransformPoint(engine::Vector3(pointer)).xy();
}

// Only the topmost graphic under the pointer counts, so anything drawn over the board hides it
// from the press, as does an open dialog.
bool G3BoardManager::PointerOnBoard(engine::Vector2 canvasPos) const {
    if (const DialogManager* dialogs = DialogManager::Instance(); dialogs && dialogs->IsShow()) return false;
    const engine::Graphic* hit = engine::RaycastTopmost(engine::CollectDrawList(), canvasPos);
    return hit && IsWithin(hit->gameObject(), gameBox.get());
}

// Runs one gesture across frames: the press picks the drag cell, holding extends the line from it,
// and the release may link the partner dot. `isDragTarget` is -1 while no line is held.
void G3BoardManager::Update() {
    if (!m_model || !gameBox || m_model->Mask_isVictory()) return;
    using engine::Input;
    const engine::Vector2 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        mouseClickPosition = InputPosTransformToLocalPos(pointer, gameBox.get());
        // A press on a dialog or a button over the board is not a move on the board.
        m_pressOnBoard = PointerOnBoard(pointer);
        isDragTarget = m_isCanClick && m_pressOnBoard ? m_model->CheckClickPos(mouseClickPosition) : -1;
    }
    // A gesture that began elsewhere is ignored to its end, even if the pointer later moves over
    // the board.
    if (!m_pressOnBoard) return;
    if (Input::GetMouseButton(0)) {
        mousePosition = InputPosTransformToLocalPos(pointer, gameBox.get());
        if (isDragTarget != -1)
            if (int reference = m_model->CheckDropPos(isDragTarget, mousePosition); reference != -1)
                isDragTarget = reference;
    }
    if (Input::GetMouseButtonUp(0)) {
        // During the win pulse the board takes no more moves.
        if (m_isCanClick) m_model->CheckUpPos(InputPosTransformToLocalPos(pointer, gameBox.get()));
        // Backgrounds and stars change only here, at the end of the gesture, while line pieces
        // follow the drag through the model's events.
        RefreshBoard();
        isDragTarget = -1;
        m_pressOnBoard = false;
    }
}

void G3BoardManager::OnClickReturn(GameHost* obj) {
    // No pause over the win pulse or a board that is not there.
    if (!m_model || !m_isCanClick || m_model->Mask_isVictory() || m_boards.empty()) return;
    // A copy, so both callbacks still have the level's ids after DestroyMap.
    const LevelModel level = m_model->Map_config();
    // The callbacks run later, when the view may already be gone, so each tests this reference
    // first.
    engine::Ref<G3BoardManager> self = this;
    auto home = [self, level, obj] {
        if (!self) return;
        self->m_model->DestroyMap();
        GlobalEventHandle::EmitDoRefreshCheckPoint(level.G003);
        GM& gm = GM::GetInstance();
        gm.SetSavedGameID(0);
        gm.ResetToNewGame();
        gm.ResetConsumeCount();
        GlobalEventHandle::EmitDoGoHome();
        GlobalEventHandle::EmitClickPageButtonHandle("main", 0);
        if (obj) obj->HideTopBtn();
    };
    // The old board has to be torn down before the same level starts, since building a board only
    // appends to the view lists.
    auto restart = [self, level] {
        if (!self) return;
        GM::GetInstance().SetSavedGameID(G3BoardGenerator::GAME_ID);
        self->m_model->DestroyMap();
        self->m_model->StartNewGame(level.ID);
    };
    if (Pause* pause = Utils::ShowPause(level.Level, home, restart, {})) pause->SetTitle("TXT_NO_10007");
}
