/*
 * Hands the day and amount to the shared reward drawing, and closes the dialog from its button.
 */
#include "home/SubscriptionDialog.h"

#include "foundation/dialogs/DialogManager.h"
#include "foundation/events/GlobalEventHandle.h"

REGISTER_COMPONENT(SubscriptionDialog);
REGISTER_METHOD(SubscriptionDialog, OnClickButton);

void SubscriptionDialog::Load(int day, int value) { ShowReward(day, value); }

void SubscriptionDialog::OnClickButton() {
    // The amount is 0 because only the flight is wanted.
    GlobalEventHandle::EmitGetDiamondHandle(0, true);
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->Close();
}
