/*
 * Opens a question dialog with an action attached and lets go of that action on either button, so
 * one opening runs it at most once. Show fills in the text and the action after the template is
 * made.
 */
#include "home/ConfirmDialog.h"

#include "engine/data/fields.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/dialogs/DialogManager.h"

REGISTER_COMPONENT(ConfirmDialog);
REGISTER_METHOD(ConfirmDialog, OnClickConfirm);
REGISTER_METHOD(ConfirmDialog, OnClickCancel);

void ConfirmDialog::Bind(engine::Fields& f) { f.Field("m_txt_question", m_txt_question); }

ConfirmDialog* ConfirmDialog::Show(const std::string& questionKey, std::function<void()> onConfirm) {
    engine::GameObject* dialog = DialogManager::ShowTemplate("Prefabs/confirm", false);
    auto* confirm = dialog ? dialog->GetComponent<ConfirmDialog>() : nullptr;
    if (!confirm) return nullptr;
    if (confirm->m_txt_question) confirm->m_txt_question->SetText(questionKey);
    confirm->OnConfirmHandle = std::move(onConfirm);
    return confirm;
}

void ConfirmDialog::OnClickConfirm() {
    // Moved to a local first, because closing may destroy this dialog and its members while the
    // action must still run. A moved-from std::function has no specified content, hence the
    // explicit reset.
    auto action = std::move(OnConfirmHandle);
    OnConfirmHandle = nullptr;
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->CloseDialog(gameObject());
    AudioManager::Effect("sound_eff_button");
    if (action) action();
}

void ConfirmDialog::OnClickCancel() {
    OnConfirmHandle = nullptr;
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->CloseDialog(gameObject());
    AudioManager::Effect("sound_eff_button");
}
