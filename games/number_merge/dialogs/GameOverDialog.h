// The end of a run of game 1 or 2: the continue dialog ("Prefabs/finish") with the largest number of
// the board, or, once the model has opened a thousand of them since its last result dialog, the game's
// result dialog with score and best score; shown with the back key ignored.
#pragma once

#include <string>

#include "foundation/dialogs/DialogManager.h"
#include "games/number_merge/dialogs/DialogSteps.h"
#include "games/number_merge/dialogs/Finish.h"

namespace GameOverDialog {

constexpr int kContinueDialogsBeforeResult = 1000;

// The dialog shown, or nullptr (logged) when it cannot be made.
template <class Result, class Model>
engine::GameObject* Show(int gameId, Model& model, const std::string& resultTemplate) {
    engine::GameObject* dialog = nullptr;
    if (model.FinishCount() < kContinueDialogsBeforeResult) {
        model.SetFinishCount(model.FinishCount() + 1);
        if (auto* finish = DialogSteps::Make<Finish>("Prefabs/finish")) {
            finish->Load(gameId, model.GetMapMaxNumber());
            dialog = finish->gameObject();
        }
    } else if (auto* result = DialogSteps::Make<Result>(resultTemplate)) {
        result->Load(model.Score(), model.MaxScore());
        dialog = result->gameObject();
    }
    if (dialog) DialogManager::Instance()->show(dialog, true);
    return dialog;
}

}  // namespace GameOverDialog
