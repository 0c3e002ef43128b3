/*
 * Checks a store file from outside the app, on a private copy. CheckStoreFile copies the database,
 * opens the copy, runs SQLite's own integrity check and then walks the rows: gems are judged by
 * type and sign, text values go to CheckStoredLine, which looks the key up in kShapes. Findings
 * come back as sentences, and an empty result means nothing was found. A file that does not open
 * or fails the integrity check ends the work early, as its rows would tell nothing reliable.
 */
#include "tools/monkey/StoreCheck.h"

#include <sqlite3.h>

#include <memory>
#include <random>
#include <system_error>

#include "engine/core/time.h"
#include "engine/text/format.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/StoredValues.h"
#include "foundation/progress/LocalData.h"

namespace monkey {
namespace {

namespace fs = std::filesystem;

// sqlite3_close refuses while a statement is still open, so statements must be finalized first; in
// CheckStoreFile each one ends with its query call.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The type column of the store's table.
constexpr int kIntType = 0;
constexpr int kStringType = 2;

// Copies the text, because SQLite's pointer holds only until the next step or finalize. The length
// is asked for after the text, so it is that of the UTF-8 form, and zero bytes inside are kept.
// SQL NULL becomes an empty string.
std::string Text(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

// "-1" passes as well as a date that parses.
bool IsDate(const std::string& text) {
    engine::DateTime date;
    return text == "-1" || engine::ParseDate(text, date);
}

// A count of 0 takes a list of any length; with 7, a list of six numbers fails.
bool IsInts(const std::string& text, size_t count) {
    std::vector<int> values;
    return StoredValues::ParseIntList(text, values) && (count == 0 || values.size() == count);
}

// Checks form only: an optional minus and 1 to 19 digits, as many as the largest signed 64-bit
// number has. "", "-" and "1.5" fail.
bool IsWholeNumber(const std::string& text) {
    if (text.empty()) return false;
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size() || text.size() - start > 19) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// `form` completes the sentence "stored <key> is not ...". `check` is a plain function pointer, so
// a lambda in the table cannot capture anything.
struct Shape {
    const char* key;
    bool prefix;  // the key names a family: "LocalData_Task_" + id
    const char* form;
    bool (*check)(const std::string&);
};

// The first row that matches a key decides, so an exact key that also begins with a family's
// prefix has to stand above that family. A key with no row here is not checked.
const Shape kShapes[] = {
    {Constant::LOCAL_DATA_INITTIME, false, "a date", IsDate},
    {Constant::LOCAL_LASTLOGIN, false, "a date", IsDate},
    {Constant::LOCAL_TIMER, false, "a date", IsDate},
    {Constant::LOCAL_OLDGAME, false, "a list of numbers", [](const std::string& v) { return IsInts(v, 0); }},
    {Constant::LOCAL_OLDLIFE, false, "a list of numbers", [](const std::string& v) { return IsInts(v, 0); }},
    {Constant::LOCAL_OLDSCORE, false, "three numbers", [](const std::string& v) { return IsInts(v, 3); }},
    {Constant::LOCAL_RECORD_SCORE, false, "three numbers", [](const std::string& v) { return IsInts(v, 3); }},
    {Constant::LOCAL_SIGNINDATA, false, "seven numbers", [](const std::string& v) { return IsInts(v, 7); }},
    {Constant::LOCALDATA_SKIN_DATA, false, "a list of numbers", [](const std::string& v) { return IsInts(v, 0); }},
    {Constant::LOCALDATA_SKIN_FREE_TIME, false, "a list of dates",
     [](const std::string& v) {
         // One bad entry fails the whole list.
         for (const std::string& entry : engine::Split(v, ','))
             if (!IsDate(entry)) return false;
         return true;
     }},
    {Constant::LOCALDATA_PRE_VEDIOTIME, false, "a time stamp", IsWholeNumber},
    {Constant::LOCALDATA_PRE_INSERTTIME, false, "a time stamp", IsWholeNumber},
    {Constant::LOCAL_G003_RECORD_SCORE, true, "a number", IsWholeNumber},
    {"LocalData_Achive_", true, "a progress record",
     [](const std::string& v) {
         // "nil" is accepted without parsing, here and for tasks below.
         LocalData record;
         return v == "nil" || LocalData::Parse(v, record);
     }},
    {"LocalData_Task_", true, "a progress record",
     [](const std::string& v) {
         LocalData record;
         return v == "nil" || LocalData::Parse(v, record);
     }},
    {"LoggedType", false, "a sign-in kind", [](const std::string& v) { return v == "Guest" || v == "Facebook"; }},
};

// A copy to check: the check's own connection then never changes what the next start finds.
class CheckCopy {
public:
    explicit CheckCopy(const fs::path& file) {
        // The folder name is drawn from random_device, so a check takes no number from the run's
        // seeded generator.
        std::random_device device;
        folder_ = fs::temp_directory_path() / ("trio-store-check-" + std::to_string(device()));
        fs::create_directories(folder_);
        // After a kill, committed changes may still be only in the -wal file; without it the copy
        // would show an older store. SQLite finds it by name, so it must be called prefs.db-wal
        // beside prefs.db. The -shm file is left out because SQLite rebuilds it from the log.
        for (const char* suffix : {"", "-wal"}) {
            fs::path from = file.string() + suffix;
            std::error_code ignored;
            // A failed copy is not reported here; if the database itself is missing, the open that
            // follows fails and says so.
            if (fs::exists(from)) fs::copy_file(from, folder_ / ("prefs.db" + std::string(suffix)), ignored);
        }
    }
    ~CheckCopy() {
        std::error_code ignored;
        // The error code form does not throw, which a destructor must not do.
        fs::remove_all(folder_, ignored);
    }
    fs::path file() const { return folder_ / "prefs.db"; }

private:
    fs::path folder_;
};

}  // namespace

std::string CheckStoredLine(const std::string& key, const std::string& value) {
    for (const Shape& shape : kShapes) {
        // rfind with position 0 only tries the start of the key: "LocalData_Task_12" matches the
        // task family, while the same text further inside a key does not.
        bool matches = shape.prefix ? key.rfind(shape.key, 0) == 0 : key == shape.key;
        if (!matches) continue;
        if (shape.check(value)) return {};
        // The value is cut to 80 bytes to keep the fault readable.
        return "stored " + key + " is not " + shape.form + ": \"" + value.substr(0, 80) + "\"";
    }
    return {};
}

std::vector<std::string> CheckStoreFile(const fs::path& file) {
    // No file counts as no fault.
    if (!fs::exists(file)) return {};
    // Declared before `db`, so the connection closes before the copy's folder is removed.
    CheckCopy copy(file);
    std::vector<std::string> faults;
    sqlite3* raw = nullptr;
    // Without the CREATE flag a missing copy is an error instead of a new, empty database. Write
    // access lets SQLite recover the copied log.
    int code = sqlite3_open_v2(copy.file().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Owned before the code is looked at, since SQLite usually hands out a handle even when
    // opening fails, and that one must be closed too.
    std::unique_ptr<sqlite3, DbCloser> db(raw);
    if (code != SQLITE_OK) return {"the store does not open: " + std::string(sqlite3_errstr(code))};

    // Calls `row` for each result row. A statement that does not prepare and one that stops before
    // its end are both added to the faults, so a read broken off halfway does not pass as
    // complete.
    auto query = [&](const char* sql, auto&& row) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr) != SQLITE_OK) {
            faults.push_back(std::string("the store does not answer ") + sql + ": " + sqlite3_errmsg(db.get()));
            return;
        }
        Statement owned(statement);
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
        if (step != SQLITE_DONE) faults.push_back(std::string(sql) + " failed: " + sqlite3_errmsg(db.get()));
    };

    std::vector<std::string> integrity;
    query("PRAGMA integrity_check", [&](sqlite3_stmt* row) { integrity.push_back(Text(row, 0)); });
    // SQLite answers a sound file with the single row "ok" and a damaged one with a row for each
    // problem, of which the first is reported.
    if (integrity.size() != 1 || integrity.front() != "ok") {
        faults.push_back("integrity check: " + (integrity.empty() ? std::string("no answer") : integrity.front()));
        return faults;
    }
    query("SELECT key, type, value FROM kv", [&](sqlite3_stmt* row) {
        const std::string key = Text(row, 0);
        const int type = sqlite3_column_int(row, 1);
        if (key == Constant::LOCAL_DATA_DIAMOND) {
            // Both the store's own type column and SQLite's type of the value are tested, because
            // a SQLite column can hold a value of another type than declared.
            if (type != kIntType || sqlite3_column_type(row, 2) != SQLITE_INTEGER)
                faults.push_back("stored gems are not a whole number");
            else if (sqlite3_column_int64(row, 2) < 0)
                faults.push_back("stored gems are negative: " + std::to_string(sqlite3_column_int64(row, 2)));
            return;
        }
        // Of the rows that are not text, only the gems above are judged.
        if (type != kStringType) return;
        if (std::string fault = CheckStoredLine(key, Text(row, 2)); !fault.empty()) faults.push_back(fault);
    });
    return faults;
}

}  // namespace monkey
