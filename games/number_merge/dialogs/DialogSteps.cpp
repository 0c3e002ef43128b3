/*
 * Refills a continued run of game 1, and closes one-shot dialogs, setting the done flag before the
 * dialog manager is called.
 */
#include "games/number_merge/dialogs/DialogSteps.h"

#include "games/number_merge/game1/Game1DataLoader.h"

void DialogSteps::ContinueGame1(Game1DataLoader& model) {
    model.FillLife(false);
    model.DoFillLife.Invoke();
}

void OneShotDialog::CloseOnce() {
    if (m_done) return;
    m_done = true;
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->CloseDialog(gameObject());
}
