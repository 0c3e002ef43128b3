// Language room: text lookup by language key (Language) and the label that re-texts itself
// (LanguageComponent).
//
// The display language: text lookup by key in the language table, the matching font, and the
// handlers that re-text every live label when the language changes.
#pragma once

#include <string>

#include "engine/core/delegate.h"

class Language {
public:
    static Language& GetInstance();
    // The text of `key` in the current language; "ERROR NO " and the key when the table lacks it.
    static std::string GetText(const std::string& key);
    // The current font's name; empty when its resource is missing.
    static std::string GetFont();
    // The display language code the device's language maps to.
    static int SystemLanguageCode();

    int Id() const { return m_id; }
    void Set(int id);
    void AddEvent(const engine::MulticastDelegate<>::Handler& handler) { m_transformHandle += handler; }
    void RemoveEvent(const engine::MulticastDelegate<>::Handler& handler) { m_transformHandle -= handler; }

    static constexpr int kEnglish = 10;
    static constexpr int kChinese = 6;
    static constexpr int kChineseSimplified = 40;
    static constexpr int kChineseTraditional = 41;
    static constexpr int kIndonesian = 20;
    static constexpr int kJapanese = 22;
    static constexpr int kPortuguese = 28;
    static constexpr int kRussian = 30;

    // Forgets the instance so the next use maps the language again (tests, a cleared store).
    static void Discard();

private:
    Language();
    void LoadFont();
    static inline Language* m_instance = nullptr;

    int m_id = kEnglish;
    std::string m_fonts;
    engine::MulticastDelegate<> m_transformHandle;
};
