/*
 * Shows and closes the bar's two panels through the dialog manager, which is looked up again on
 * every call, so with no manager present a tap does nothing.
 */
#include "accounts/profile/ProfileBar.h"

#include "engine/data/fields.h"
#include "foundation/dialogs/DialogManager.h"

REGISTER_COMPONENT(ProfileBar);
REGISTER_METHOD(ProfileBar, OpenProfile);
REGISTER_METHOD(ProfileBar, OpenWithdraw);
REGISTER_METHOD(ProfileBar, Close);

void ProfileBar::Bind(engine::Fields& f) {
    f.Field("profilePanel", profilePanel);
    f.Field("withdrawPanel", withdrawPanel);
}

void ProfileBar::OpenProfile() {
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->ShowObject(profilePanel.get(), false);
}

void ProfileBar::OpenWithdraw() {
    DialogManager* dialogs = DialogManager::Instance();
    // Checked up front because closing the panel and showing the form both go through the manager.
    if (!dialogs) return;
    // The form takes the panel's place: one of the two at a time.
    if (profilePanel) dialogs->CloseDialog(profilePanel.get());
    dialogs->ShowObject(withdrawPanel.get(), false);
}

void ProfileBar::Close() {
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->Close();
}
