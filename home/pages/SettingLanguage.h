// The language dialog: seven display languages as exclusive toggles; turning one on changes every
// shown text and font at once and stores the choice.
#pragma once

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/toggle.h"

class SettingLanguage : public engine::Component {
public:
    COMPONENT_TYPE(SettingLanguage)
    void Bind(engine::Fields& f) override;
    void Start() override;

    // Any toggle changed (bound to each toggle's value change): the languages of the toggles that are
    // on are applied in toggle order.
    void OnClickToggle(bool isOn);
    void OnClickClose();
    // Marks the current display language. Marking from code runs no toggle's handler, so opening the
    // dialog never stores a language.
    void SelectLanguage();
    // Every toggle off, without handlers.
    void Hide();

    std::vector<engine::Ref<engine::Toggle>> m_toggles;
    std::map<int, int> m_dicts;
};
