/*
 * Ties a text label to a language key. Start finds the label, fills it and subscribes to language
 * changes; each change runs Set again for text, font and line spacing, until OnDestroy
 * unsubscribes.
 */
#include "foundation/language/LanguageComponent.h"

#include "engine/data/fields.h"
#include "engine/data/store.h"
#include "foundation/profile/Constant.h"
#include "foundation/language/Language.h"

REGISTER_COMPONENT(LanguageComponent);

void LanguageComponent::Bind(engine::Fields& f) {
    f.Field("m_id", m_id);
    f.Field("m_suffix", m_suffix);
    f.Field("m_linespace_ru", m_linespace_ru);
    f.Field("m_linespace_en", m_linespace_en);
    f.Field("m_linespace_default", m_linespace_default);
}

void LanguageComponent::Start() {
    m_text = GetComponent<engine::Text>();
    Set();
    Language::GetInstance().AddEvent({this, &LanguageComponent::TransformLanuage});
    subscribed_ = true;
}

void LanguageComponent::OnDestroy() {
    // Without the flag, a label that never started would call GetInstance, which builds the
    // language object if there is none, just to remove nothing.
    if (subscribed_) Language::GetInstance().RemoveEvent({this, &LanguageComponent::TransformLanuage});
}

void LanguageComponent::Set() {
    if (!m_text) return;
    m_text->text = Language::GetText(m_id) + m_suffix;
    // A missing font resource leaves the label's own font: it must never lose its text.
    if (std::string font = Language::GetFont(); !font.empty()) m_text->font = font;
    // Spacing follows the stored code, or the device's when none is stored, rather than
    // Language::Id.
    int stored = engine::PlayerPrefs::GetInt(Constant::LOCAL_LANUAGE_ID, Language::SystemLanguageCode());
    float spacing = stored == Language::kRussian ? m_linespace_ru : m_linespace_default;
    // Zero means the label keeps its own spacing.
    if (spacing != 0) m_text->lineSpacing = spacing;
}

void LanguageComponent::SetText(const std::string& id) {
    m_id = id;
    Set();
}
