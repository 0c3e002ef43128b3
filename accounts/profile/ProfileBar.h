// The profile bar of the home screen's status area: a tap opens the profile panel, whose withdraw
// button puts the withdraw form in its place; both are objects of the scene shown as dialogs (the
// back key and their close buttons put them away).
#pragma once

#include "engine/core/component.h"
#include "engine/data/registry.h"

class ProfileBar : public engine::Component {
public:
    COMPONENT_TYPE(ProfileBar)
    void Bind(engine::Fields& f) override;

    engine::Ref<engine::GameObject> profilePanel;
    engine::Ref<engine::GameObject> withdrawPanel;

    void OpenProfile();
    void OpenWithdraw();
    // Closes the dialog on top.
    void Close();
};
