/*
 * Turns stored text and numbers into values the game can use, falling back to a default when the
 * form or range is wrong. Nothing here writes to the store, so a bad entry stays there until other
 * code saves that key again.
 */
#include "foundation/profile/StoredValues.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/core/log.h"
#include "engine/data/store.h"
#include "engine/text/format.h"

namespace StoredValues {

bool InRange(const std::string& key, double value, double min, double max) {
    if (value >= min && value <= max) return true;
    // Lives as long as the process, so only the warning is limited to once per key; the value is
    // refused on every call.
    static std::set<std::string> reported;
    if (reported.insert(key).second)
        engine::Debug::LogWarning("stored number out of range, read as default: " + key);
    return false;
}

int ReadInt(const std::string& key, int defaultValue, int min, int max) {
    int value = engine::PlayerPrefs::GetInt(key, defaultValue);
    // An absent key sends the default through the same check, so a default outside [min, max] is
    // logged and still returned.
    return InRange(key, value, min, max) ? value : defaultValue;
}

int SaturatingAdd(int a, int b) {
    // Added in 64 bits because int overflow is undefined: 2147483647 + 1 becomes 2147483648 here
    // and is clamped back to 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool ParseIntList(const std::string& text, std::vector<int>& out) {
    out.clear();
    for (const std::string& part : engine::Split(text, ',')) {
        int v = 0;
        // Entries before the bad one stay in `out`: "1,x,3" fails leaving {1}.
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
        // Pads with zeros or cuts to `count`: {1,2} with count 3 gives "1,2,0".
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
