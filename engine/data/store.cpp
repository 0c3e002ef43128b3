/*
 * Keeps all preferences in memory and passes changes to a backend only on Save. Setters update
 * both values, which the getters read, and pending, which Save hands to Commit; the two must
 * change together, or a value read now would differ from the one loaded next time. The state is
 * one unlocked static, so callers must not use it from several threads at once.
 */
#include "engine/data/store.h"

#include "engine/core/log.h"

namespace engine {
namespace {

struct PrefsState {
    std::unique_ptr<StoreBackend> backend = MakeMemoryBackend();
    std::map<std::string, StoreValue> values;
    // nullopt = delete on the next commit.
    std::map<std::string, std::optional<StoreValue>> pending;
    bool clearPending = false;
    bool durableRequested = false;
    // Open leaves this alone, so the count keeps rising across backends.
    uint64_t clearGeneration = 0;
};

// Built on first use so the store works before Open and regardless of static initialisation order.
PrefsState& State() {
    static PrefsState state;
    return state;
}

template <typename T>
T Read(const std::string& key, const T& defaultValue) {
    const auto& values = State().values;
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    // The type must match exactly, with no conversion: 3 stored by SetInt gives the default from
    // GetFloat.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

void Write(const std::string& key, StoreValue value) {
    PrefsState& s = State();
    // Copied here and moved in the next line; the other order would record a moved-from value.
    s.pending.insert_or_assign(key, value);
    s.values.insert_or_assign(key, std::move(value));
}

}  // namespace

void PlayerPrefs::Open(std::unique_ptr<StoreBackend> backend) {
    PrefsState& s = State();
    if (!backend) {
        Debug::LogWarning("PlayerPrefs: no store backend, values are kept in memory only");
        backend = MakeMemoryBackend();
    }
    s.backend = std::move(backend);
    s.values = s.backend->LoadAll();
    // Unsaved changes belonged to the previous backend and must not reach the new one.
    s.pending.clear();
    s.clearPending = false;
    s.durableRequested = false;
}

void PlayerPrefs::Close() {
    // Makes Save call Commit even with nothing pending, so earlier commits are flushed too.
    RequestDurableSave();
    if (!Save()) Debug::LogError("PlayerPrefs: closing with unsaved changes, they are lost");
    Open(MakeMemoryBackend());
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Read<std::string>(key, defaultValue);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Read<int32_t>(key, defaultValue);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Read<float>(key, defaultValue);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Write(key, value);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Write(key, int32_t{value});
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Write(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return State().values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState& s = State();
    s.values.erase(key);
    // Recorded even when not cached: the file may hold a row the load skipped as malformed.
    s.pending.insert_or_assign(key, std::nullopt);
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = State();
    s.values.clear();
    // Earlier changes are void once everything is deleted. Setting "a", DeleteAll, then setting
    // "b" leaves the clear and "b" for the next Save.
    s.pending.clear();
    s.clearPending = true;
    ++s.clearGeneration;
}

bool PlayerPrefs::Save() {
    PrefsState& s = State();
    if (s.pending.empty() && !s.clearPending && !s.durableRequested) return true;
    const Durability durability = s.durableRequested ? Durability::PowerCut : Durability::ProcessCrash;
    // Returning before the resets keeps the changes, the clear and the durability request for the
    // next Save.
    if (!s.backend->Commit(s.pending, s.clearPending, durability)) return false;
    s.pending.clear();
    s.clearPending = false;
    s.durableRequested = false;
    return true;
}

void PlayerPrefs::RequestDurableSave() {
    State().durableRequested = true;
}

uint64_t PlayerPrefs::ClearGeneration() {
    return State().clearGeneration;
}

}  // namespace engine
