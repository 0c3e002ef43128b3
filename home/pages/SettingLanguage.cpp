/*
 * Ties each toggle to a language by its position in the list. Start fills the position-to-code map
 * and marks the current language; a toggle change then looks up the code of the toggle that is on
 * and hands it to Language. The order of m_toggles must therefore match kCodes.
 */
#include "home/pages/SettingLanguage.h"

#include "engine/data/fields.h"
#include "engine/ui/toggle_group.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/language/Language.h"

REGISTER_COMPONENT(SettingLanguage);
REGISTER_METHOD_ARG(SettingLanguage, OnClickToggle, bool);
REGISTER_METHOD(SettingLanguage, OnClickClose);

namespace {
// Toggle positions in display order and their languages.
constexpr int kCodes[] = {Language::kEnglish,    Language::kChinese,  Language::kChineseTraditional,
                          Language::kIndonesian, Language::kPortuguese, Language::kJapanese,
                          Language::kRussian};

// The reverse of kCodes with two additions: kChineseSimplified shares position 1 with kChinese,
// and an unknown code falls back to position 0, English.
size_t PositionOf(int code) {
    switch (code) {
        case Language::kChinese:
        case Language::kChineseSimplified: return 1;
        case Language::kChineseTraditional: return 2;
        case Language::kIndonesian: return 3;
        case Language::kPortuguese: return 4;
        case Language::kJapanese: return 5;
        case Language::kRussian: return 6;
        default: return 0;
    }
}
}  // namespace

void SettingLanguage::Bind(engine::Fields& f) { f.Field("m_toggles", m_toggles); }

void SettingLanguage::Start() {
    for (size_t i = 0; i < std::size(kCodes); ++i) m_dicts[static_cast<int>(i)] = kCodes[i];
    SelectLanguage();
}

void SettingLanguage::Hide() {
    for (const auto& toggle : m_toggles) {
        if (!toggle) continue;
        // A group keeps one toggle on; only the group can turn its last one off.
        if (engine::ToggleGroup* group = toggle->group()) group->SetAllTogglesOff(false);
        // Also covers a toggle without a group, which the call above skips.
        toggle->SetIsOnWithoutNotify(false);
    }
}

void SettingLanguage::SelectLanguage() {
    // Cleared first, so a mark left from an earlier language cannot stay on beside the new one.
    Hide();
    size_t position = PositionOf(Language::GetInstance().Id());
    if (position < m_toggles.size() && m_toggles[position]) m_toggles[position]->SetIsOnWithoutNotify(true);
}

void SettingLanguage::OnClickToggle(bool) {
    for (size_t i = 0; i < m_toggles.size(); ++i) {
        auto code = m_dicts.find(static_cast<int>(i));
        // The toggles are read rather than the argument, so a change that leaves all of them off
        // sets no language. A toggle beyond the seven known positions is ignored.
        if (m_toggles[i] && m_toggles[i]->isOn() && code != m_dicts.end()) Language::GetInstance().Set(code->second);
    }
}

void SettingLanguage::OnClickClose() {
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->CloseDialog(gameObject());
}
