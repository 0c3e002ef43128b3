/*
 * Finds the named panel afresh on each call and changes its active flag, so no panel is remembered
 * between calls.
 */
#include "home/pages/settingsPanel.h"

#include "engine/core/log.h"

REGISTER_COMPONENT(settingsPanel);
REGISTER_METHOD_ARG(settingsPanel, ShowIt, std::string);
REGISTER_METHOD_ARG(settingsPanel, TRUE, std::string);
REGISTER_METHOD_ARG(settingsPanel, FALSE, std::string);
REGISTER_METHOD_ARG(settingsPanel, HideIt, std::string);

engine::GameObject* settingsPanel::Panel(const std::string& path) const {
    engine::GameObject* panel = gameObject()->Find(path);
    // A wrong path in the scene data is logged with this object's own path, and the null result
    // makes the callers do nothing.
    if (!panel) engine::Debug::LogWarning("settingsPanel: no panel '" + path + "' under " + gameObject()->PathFromRoot());
    return panel;
}

void settingsPanel::ShowIt(const std::string& obj) {
    // The new state comes from the panel's own flag, so two calls in a row leave it as it was.
    if (engine::GameObject* panel = Panel(obj)) panel->SetActive(!panel->activeSelf());
}

void settingsPanel::TRUE(const std::string& obj) {
    if (engine::GameObject* panel = Panel(obj)) panel->SetActive(true);
}

// The counterpart of TRUE: hides a shown panel.
void settingsPanel::FALSE(const std::string& obj) { HideIt(obj); }

void settingsPanel::HideIt(const std::string& obj) {
    if (engine::GameObject* panel = Panel(obj)) panel->SetActive(false);
}
