/*
 * Converts progress records to and from their stored text. Type 0 is how Read tells its callers
 * that nothing usable was stored, so a real record must have another type.
 */
#include "foundation/progress/LocalData.h"

#include "engine/core/log.h"
#include "engine/data/store.h"
#include "engine/text/format.h"

// The order has to match Parse, with value before key: "-1,3,100101,-1" is task 100101 in progress
// with 3 counted.
std::string LocalData::ToStored() const { return engine::Format("{0},{1},{2},{3}", type, value, key, status); }

bool LocalData::Parse(const std::string& text, LocalData& out) {
    auto parts = engine::Split(text, ',');
    if (parts.size() != 4) return false;
    // Filled apart from `out`, so a failed parse leaves the caller's record untouched.
    LocalData r;
    if (!engine::TryParseInt(parts[0], r.type) || !engine::TryParseInt(parts[1], r.value) ||
        !engine::TryParseInt(parts[2], r.key) || !engine::TryParseInt(parts[3], r.status))
        return false;
    // Progress never goes below 0, and a record is in progress, reached or claimed.
    if (r.value < 0 || r.status < -3 || r.status > -1) return false;
    out = r;
    return true;
}

namespace LocalDataStore {

LocalData Read(const std::string& storeKey) {
    std::string text = engine::PlayerPrefs::GetString(storeKey, "nil");
    if (text == "nil") return {};
    LocalData record;
    if (LocalData::Parse(text, record)) return record;
    engine::Debug::LogWarning("malformed progress record, read as not stored: " + storeKey);
    return {};
}

void Write(const std::string& storeKey, const LocalData& record) {
    engine::PlayerPrefs::SetString(storeKey, record.ToStored());
}

}  // namespace LocalDataStore
