/*
 * Keeps the display language as a numeric code and uses it to pick a column of the language table.
 * The first GetInstance call builds the single object, which loads the table if it is empty, takes
 * the stored code or maps the device's, and chooses the font. GetText and GetFont read through
 * that object, while Set changes the code and then notifies the subscribed handlers.
 */
#include "foundation/language/Language.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/data/resources.h"
#include "engine/data/store.h"
#include "engine/device/application.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/Constant.h"

namespace {

// Whether the font table names `font` with at least one file present on this machine.
bool FontAvailable(const std::string& font) {
    auto table = engine::Resources::LoadJson("fonts");
    if (!table || !table->is_object() || !table->contains(font) || !(*table)[font].is_array()) return false;
    for (const auto& entry : (*table)[font]) {
        std::string file;
        if (entry.is_string()) file = entry.get<std::string>();
        else if (entry.is_object() && entry.contains("file") && entry["file"].is_string()) file = entry["file"].get<std::string>();
        // An entry may be a path string or an object with a "file" string; anything else leaves
        // the name empty and is passed over.
        if (file.empty()) continue;
        std::filesystem::path path(file);
        if (path.is_relative()) path = engine::Resources::Root() / path;
        std::error_code ec;
        // The error_code overload reports failure instead of throwing, so a path that cannot be
        // examined counts as absent.
        if (std::filesystem::exists(path, ec)) return true;
    }
    return false;
}

// The three Chinese codes share one column, and a code without a column, such as 14 for French,
// reads the English one.
const std::string& Column(const TLanguage& row, int code) {
    switch (code) {
        case Language::kChinese:
        case Language::kChineseSimplified:
        case Language::kChineseTraditional: return row.L_ZH_CN;
        case Language::kJapanese: return row.L_JP;
        case Language::kIndonesian: return row.L_ID;
        case Language::kRussian: return row.L_RU;
        case Language::kPortuguese: return row.L_PT;
        default: return row.L_EN;
    }
}

}  // namespace

Language& Language::GetInstance() {
    if (!m_instance) m_instance = new Language();
    return *m_instance;
}

// The handler list goes with the object, so labels subscribed earlier hear of no later change, and
// references from GetInstance become invalid.
void Language::Discard() {
    delete m_instance;
    m_instance = nullptr;
}

int Language::SystemLanguageCode() {
    using engine::SystemLanguage;
    switch (engine::Application::systemLanguage()) {
        case SystemLanguage::English: return kEnglish;
        case SystemLanguage::Chinese: return kChinese;
        case SystemLanguage::ChineseSimplified: return kChineseSimplified;
        case SystemLanguage::ChineseTraditional: return kChineseTraditional;
        case SystemLanguage::Indonesian: return kIndonesian;
        case SystemLanguage::Japanese: return kJapanese;
        case SystemLanguage::Portuguese: return kPortuguese;
        case SystemLanguage::Russian: return kRussian;
        case SystemLanguage::German: return 15;
        case SystemLanguage::French: return 14;
        case SystemLanguage::Spanish: return 34;
        case SystemLanguage::Korean: return 23;
        case SystemLanguage::Hindi: return 43;
        case SystemLanguage::Unknown: return 42;
    }
    return kEnglish;
}

Language::Language() {
    // A screen shown before the start-up (the login scene) reads its texts too.
    if (Configs::TLanguages.empty()) Configs::LoadLanguage();
    if (engine::PlayerPrefs::HasKey(Constant::LOCAL_LANUAGE_ID)) {
        m_id = engine::PlayerPrefs::GetInt(Constant::LOCAL_LANUAGE_ID, kEnglish);
    } else {
        int device = SystemLanguageCode();
        // Only these languages are taken over from the device; Indonesian, Portuguese and
        // Traditional Chinese have a case in Column but start in English until Set picks them. The
        // choice is not stored here, so the device is asked again at the next construction while
        // no code is stored.
        if (device == kChinese || device == kChineseSimplified) m_id = kChineseSimplified;
        else if (device == kJapanese || device == kRussian) m_id = device;
        else m_id = kEnglish;
    }
    LoadFont();
}

void Language::LoadFont() {
    std::string font = m_id == kRussian ? "font/font_ru" : "font/font_common";
    if (FontAvailable(font)) {
        m_fonts = font;
    } else {
        // Labels keep the font they have rather than lose their text.
        engine::Debug::LogError("font resource missing: " + font);
        m_fonts.clear();
    }
}

std::string Language::GetText(const std::string& key) {
    // Comes before the table lookup because building the instance may be what loads the table.
    int id = GetInstance().m_id;
    const TLanguage* row = Configs::TLanguages.Find(key);
    if (!row) return "ERROR NO " + key;
    return Column(*row, id);
}

std::string Language::GetFont() { return GetInstance().m_fonts; }

void Language::Set(int id) {
    m_id = id;
    LoadFont();
    engine::PlayerPrefs::SetInt(Constant::LOCAL_LANUAGE_ID, id);
    // Runs last, so handlers that call GetText or GetFont already get the new language, and those
    // reading the store find the new code.
    m_transformHandle.Invoke();
}
