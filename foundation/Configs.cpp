/*
 * Fills the static tables from JSON text. Each loader passes its path and map to LoadTable, which
 * has GetJsonArray turn the text into records and then stores them by ID. GetJsonArray picks the
 * ReadRecord overload for the record type, and that overload names the fields for a RecordReader,
 * which checks types and remembers the first error. One bad field rejects its whole table, while
 * an absent one does not.
 */
#include "foundation/Configs.h"

#include "engine/core/log.h"

namespace {

using engine::Json;

// Reads the named members of one flat record; a key that is absent keeps the field's default.
class RecordReader {
public:
    // Keeps a reference only, so the JSON object must outlive the reader.
    explicit RecordReader(const Json& object) : object_(object) {}

    void operator()(const char* key, int& field) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        if (!it->is_number()) return Fail(key, "a number");
        // Read as a double and cut toward zero, so 2.9 becomes 2. A key that is present but null
        // is not a number and counts as an error.
        field = static_cast<int>(it->get<double>());
    }
    void operator()(const char* key, std::string& field) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        if (!it->is_string()) return Fail(key, "a text");
        field = it->get<std::string>();
    }
    const std::string& error() const { return error_; }

private:
    void Fail(const char* key, const char* expected) {
        // Later errors are dropped, so the message names the first bad field in the order
        // ReadRecord asks for them.
        if (error_.empty()) error_ = std::string("field '") + key + "' is not " + expected;
    }
    const Json& object_;
    std::string error_;
};

// The key texts must match the tables exactly: a misspelt key looks like an absent one and
// silently leaves the default.
void ReadRecord(RecordReader& r, TPlayer& v) { r("ID", v.ID), r("Lv", v.Lv), r("Exp", v.Exp), r("Item", v.Item); }
void ReadRecord(RecordReader& r, TLife& v) { r("ID", v.ID), r("Number", v.Number), r("Percent", v.Percent); }
void ReadRecord(RecordReader& r, TAchive& v) {
    r("ID", v.ID), r("Type", v.Type), r("Next", v.Next), r("Value", v.Value), r("Item", v.Item);
    r("Title", v.Title), r("Desc", v.Desc);
}
void ReadRecord(RecordReader& r, TTask& v) { r("ID", v.ID), r("Value", v.Value), r("Item", v.Item), r("Desc", v.Desc); }
void ReadRecord(RecordReader& r, TActivity& v) { r("ID", v.ID), r("Item", v.Item), r("Desc", v.Desc); }
void ReadRecord(RecordReader& r, TSound& v) { r("ID", v.ID), r("Type", v.Type), r("Path", v.Path); }
void ReadRecord(RecordReader& r, TLanguage& v) {
    r("ID", v.ID), r("L_ZH_CN", v.L_ZH_CN), r("L_ZH_TW", v.L_ZH_TW), r("L_EN", v.L_EN), r("L_ID", v.L_ID);
    r("L_HI", v.L_HI), r("L_PT", v.L_PT), r("L_JP", v.L_JP), r("L_RU", v.L_RU);
}
void ReadRecord(RecordReader& r, G3CateroryModel& v) {
    r("ID", v.ID), r("Lv", v.Lv), r("Star", v.Star), r("Count", v.Count), r("Lang", v.Lang);
}
void ReadRecord(RecordReader& r, LevelModel& v) {
    r("ID", v.ID), r("Next", v.Next), r("Level", v.Level), r("G003", v.G003), r("Row", v.Row), r("Col", v.Col);
    r("Target", v.Target), r("Maps", v.Maps), r("Award", v.Award);
}

// Two overloads let LoadTable treat records with number and text IDs alike; the ID 12 is stored
// under "12".
std::string KeyOf(int id) { return std::to_string(id); }
std::string KeyOf(const std::string& id) { return id; }

template <class T>
bool LoadTable(const char* path, OrderedMap<T>& map) {
    // Cleared before anything can fail, so a failed load leaves the table empty rather than
    // holding old rows, and a loader can be run again.
    map.Clear();
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Debug::LogError(std::string("config table missing: ") + path);
        return false;
    }
    std::vector<T> rows;
    std::string error;
    if (!Configs::GetJsonArray(*text, rows, error)) {
        engine::Debug::LogError(std::string("config table ") + path + " does not parse: " + error);
        return false;
    }
    for (auto& row : rows) {
        // The key is taken in its own statement because the next one moves the row, and its ID
        // with it.
        std::string key = KeyOf(row.ID);
        map.Set(key, std::move(row));
    }
    return true;
}

}  // namespace

template <class T>
bool Configs::GetJsonArray(const std::string& json, std::vector<T>& out, std::string& error) {
    // The text is wrapped as a member of an object and the array is read back from there. The last
    // argument turns exceptions off, so malformed text yields a discarded value, tested below.
    Json wrapper = Json::parse("{ \"Array\": " + json + "}", nullptr, false);
    if (wrapper.is_discarded() || !wrapper["Array"].is_array()) {
        error = "not a JSON array";
        return false;
    }
    Wrapper<T> parsed;
    for (const Json& item : wrapper["Array"]) {
        if (!item.is_object()) {
            error = "a row is not an object";
            return false;
        }
        RecordReader reader(item);
        // A fresh record for each row, so a field absent here cannot inherit the previous row's
        // value.
        T record;
        ReadRecord(reader, record);
        if (!reader.error().empty()) {
            // The count of rows accepted so far is the zero-based index of this one: a fault in
            // the third row reads "row 2".
            error = "row " + std::to_string(parsed.Array.size()) + ": " + reader.error();
            return false;
        }
        parsed.Array.push_back(std::move(record));
    }
    // Replaced only once every row has passed; on failure the caller's vector is untouched.
    out = std::move(parsed.Array);
    return true;
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. A new record type needs a line here and a ReadRecord overload above.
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
// Same record type as the table before it, kept in a map of its own.
bool Configs::LoadLifes2() { return LoadTable("Config/Life2", TLifes2); }
bool Configs::LoadAchives() { return LoadTable("Config/Achive", TAchives); }
bool Configs::LoadTasks() { return LoadTable("Config/Task", TTasks); }
bool Configs::LoadActivity() { return LoadTable("Config/Activity", TActivitys); }
bool Configs::LoadSound() { return LoadTable("Config/Sound", TSounds); }
bool Configs::LoadLanguage() { return LoadTable("Config/Language", TLanguages); }
bool Configs::LoadG003() { return LoadTable("Config/G003", _G3CateroryModel); }
bool Configs::LoadG00301() { return LoadTable("Config/G00301", TG00301); }

bool Configs::LoadConfig() {
    // The && chain stops at the first failure: tables before it stay filled, and those after it
    // are not touched.
    return LoadPlayers() && LoadLifes() && LoadLifes2() && LoadAchives() && LoadTasks() && LoadActivity() &&
           LoadSound() && LoadLanguage() && LoadG003() && LoadG00301();
}
