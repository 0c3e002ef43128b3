#include "foundation/profile/StoredValues.h"

#include "engine/core/log.h"
#include "engine/data/store.h"
#include "engine/text/format.h"

namespace StoredValues {

bool ParseIntList(const std::string& text, std::vector<int>& out) {
    out.clear();
    for (const std::string& part : engine::Split(text, ',')) {
        int v = 0;
        if (!engine::TryParseInt(part, v)) return false;
        out.push_back(v);
    }
    return true;
}

std::vector<int> ReadIntList(const std::string& key, const std::string& defaultText) {
    std::vector<int> values;
    if (ParseIntList(engine::PlayerPrefs::GetString(key, defaultText), values)) return values;
    engine::Debug::LogWarning("malformed stored list, read as default: " + key);
    ParseIntList(defaultText, values);
    return values;
}

std::string JoinInts(const std::vector<int>& values, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i) out += ',';
        out += std::to_string(i < values.size() ? values[i] : 0);
    }
    return out;
}

engine::DateTime ReadDate(const std::string& key, const std::string& text) {
    if (text == "-1") return engine::Clock::Get().Now();
    engine::DateTime date;
    if (engine::ParseDate(text, date)) return date;
    engine::Debug::LogWarning("malformed stored date, read as today: " + key);
    return engine::Clock::Get().Now();
}

}  // namespace StoredValues
