// A yes-or-no question ("Prefabs/confirm"): the question's text key, a cancel and a confirm button.
// Confirm closes the dialog and then runs the action; cancel (and the back key) only close it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "foundation/language/LanguageComponent.h"

class ConfirmDialog : public engine::Component {
public:
    COMPONENT_TYPE(ConfirmDialog)
    void Bind(engine::Fields& f) override;

    // Opens the question; nullptr (logged) when it cannot be shown, and then nothing runs.
    static ConfirmDialog* Show(const std::string& questionKey, std::function<void()> onConfirm);

    void OnClickConfirm();
    void OnClickCancel();

    engine::Ref<LanguageComponent> m_txt_question;
    std::function<void()> OnConfirmHandle;
};
