#include "games/number_merge/game1/G1Dialog.h"

#include "foundation/dialogs/DialogManager.h"

REGISTER_COMPONENT(G1Dialog);
REGISTER_METHOD(G1Dialog, OnClickADS);
REGISTER_METHOD(G1Dialog, OnClickClose);

void G1Dialog::OnClickADS() { RunAndClose(OnClickAdsHandle); }

void G1Dialog::OnClickClose() { RunAndClose(OnClickCloseHandle); }

void G1Dialog::RunAndClose(const std::function<void()>& handler) {
    // A copy, since this dialog goes with the close; closed by identity, so a dialog the handler
    // opened stays.
    std::function<void()> run = handler;
    if (run) run();
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->CloseDialog(gameObject());
}
