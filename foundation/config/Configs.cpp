/*
 * Turns the JSON text of each tuning table into typed records and files them in the static maps of
 * Configs. A LoadXxx call goes through LoadTable, which fetches the text, has GetJsonArray parse
 * and check it, and then moves the rows into the map. GetJsonArray runs a RecordReader over each
 * row by way of VisitFields. A failed table is logged and its message kept in one shared string,
 * which LoadError returns.
 */
#include "foundation/config/Configs.h"

#include <limits>

#include "engine/core/log.h"

namespace {

using engine::Json;

// Reads the named members of one flat record; a key that is absent keeps the field's default.
class RecordReader {
public:
    explicit RecordReader(const Json& object) : object_(object) {}

    // A key that is present but holds null is an error, unlike an absent key.
    void operator()(const char* key, int& field) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        if (!it->is_number_integer()) return Fail(key, "a whole number");
        constexpr long long kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
        // Unsigned values are compared as unsigned, because one beyond the long long range could
        // turn negative if read as signed and slip under the limit. 2147483647 passes and
        // 2147483648 fails.
        bool fits = it->is_number_unsigned() ? it->get<unsigned long long>() <= static_cast<unsigned long long>(kMax)
                                             : it->get<long long>() >= kMin && it->get<long long>() <= kMax;
        if (!fits) return Fail(key, "a 32-bit number");
        field = static_cast<int>(it->get<long long>());
    }
    void operator()(const char* key, std::string& field) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        if (!it->is_string()) return Fail(key, "a text");
        field = it->get<std::string>();
    }
    const std::string& error() const { return error_; }

private:
    // VisitFields goes on after a failure, so only the first message is kept and later ones don't
    // overwrite it.
    void Fail(const char* key, const char* expected) {
        if (error_.empty()) error_ = std::string("field '") + key + "' is not " + expected;
    }
    // Only a reference is held, so the row has to outlive the reader.
    const Json& object_;
    std::string error_;
};

// Numbers become plain decimal text: ID 7 is found under "7", with no padding.
std::string KeyOf(int id) { return std::to_string(id); }
std::string KeyOf(const std::string& id) { return id; }

std::string& LastLoadError() {
    static std::string error;
    return error;
}

// Logs before the move, which may leave message empty. The constant false lets a caller record the
// failure and return in one statement.
bool TableFailed(std::string message) {
    engine::Debug::LogError(message);
    LastLoadError() = std::move(message);
    return false;
}

// The map is emptied first and filled only after the whole table has parsed, so a failed load
// leaves it empty rather than holding old or partial rows.
template <class T>
bool LoadTable(const char* path, OrderedMap<T>& map) {
    map.Clear();
    auto text = engine::Resources::LoadText(path);
    if (!text) return TableFailed(std::string("config table missing: ") + path);
    std::vector<T> rows;
    std::string error;
    if (!Configs::GetJsonArray(*text, rows, error))
        return TableFailed(std::string("config table ") + path + " does not parse: " + error);
    for (auto& row : rows) {
        // The key is taken in its own statement because the row is moved in the next one; in a
        // single call a text ID could be read after it was moved away. When two rows share an ID,
        // the later value replaces the earlier one but keeps its place in the order.
        std::string key = KeyOf(row.ID);
        map.Set(key, std::move(row));
    }
    return true;
}

}  // namespace

template <class T>
bool Configs::GetJsonArray(const std::string& json, std::vector<T>& out, std::string& error) {
    // The text itself is the array (a leading byte-order mark is skipped by the parser); splicing it
    // into a wrapper object would let text after the array add rows of its own.
    Json rows = Json::parse(json, nullptr, false);
    // With exceptions switched off in the parse call, broken text shows up as a discarded value,
    // which is caught here together with valid JSON that isn't an array.
    if (rows.is_discarded() || !rows.is_array()) {
        error = "not a JSON array";
        return false;
    }
    // Rows gather here and reach `out` only when all have passed, so on failure the caller's
    // vector is unchanged.
    Wrapper<T> parsed;
    for (const Json& item : rows) {
        if (!item.is_object()) {
            error = "a row is not an object";
            return false;
        }
        RecordReader reader(item);
        T record;
        VisitFields(reader, record);
        if (!reader.error().empty()) {
            // Every earlier row was accepted, so the size is the zero-based index of this one: a
            // text in Lv of the third row gives "row 2: field 'Lv' is not a whole number".
            error = "row " + std::to_string(parsed.Array.size()) + ": " + reader.error();
            return false;
        }
        parsed.Array.push_back(std::move(record));
    }
    out = std::move(parsed.Array);
    return true;
}

// The template body lives in this source file, so other sources can link only against the types
// instantiated here. A new record type that is parsed from elsewhere needs its own line.
template bool Configs::GetJsonArray(const std::string&, std::vector<TPlayer>&, std::string&);
template bool Configs::GetJsonArray(const std::string&, std::vector<TLife>&, std::string&);
template bool Configs::GetJsonArray(const std::string&, std::vector<TAchive>&, std::string&);
template bool Configs::GetJsonArray(const std::string&, std::vector<TTask>&, std::string&);
template bool Configs::GetJsonArray(const std::string&, std::vector<TActivity>&, std::string&);
template bool Configs::GetJsonArray(const std::string&, std::vector<TSound>&, std::string&);
template bool Configs::GetJsonArray(const std::string&, std::vector<TLanguage>&, std::string&);
template bool Configs::GetJsonArray(const std::string&, std::vector<G3CateroryModel>&, std::string&);
template bool Configs::GetJsonArray(const std::string&, std::vector<LevelModel>&, std::string&);

bool Configs::LoadPlayers() { return LoadTable("Config/Player", TPlayers); }
bool Configs::LoadLifes() { return LoadTable("Config/Life", TLifes); }
bool Configs::LoadLifes2() { return LoadTable("Config/Life2", TLifes2); }
bool Configs::LoadAchives() { return LoadTable("Config/Achive", TAchives); }
bool Configs::LoadTasks() { return LoadTable("Config/Task", TTasks); }
bool Configs::LoadActivity() { return LoadTable("Config/Activity", TActivitys); }
bool Configs::LoadSound() { return LoadTable("Config/Sound", TSounds); }
bool Configs::LoadLanguage() { return LoadTable("Config/Language", TLanguages); }
bool Configs::LoadG003() { return LoadTable("Config/G003", _G3CateroryModel); }
bool Configs::LoadG00301() { return LoadTable("Config/G00301", TG00301); }

const std::string& Configs::LoadError() { return LastLoadError(); }

// The error is cleared first, so it is empty after a full success. The && chain stops at the first
// failure, and the tables after it are not touched: they keep whatever they held before.
bool Configs::LoadConfig() {
    LastLoadError().clear();
    return LoadPlayers() && LoadLifes() && LoadLifes2() && LoadAchives() && LoadTasks() && LoadActivity() &&
           LoadSound() && LoadLanguage() && LoadG003() && LoadG00301();
}
