/*
 * Stores the key-value map in one SQLite table, a row per key with a type tag beside the value.
 * MakeSqliteBackend opens the file through Setup, which selects the journal mode, creates the
 * table, checks the file and prepares the statements; a damaged file is moved aside and an empty
 * one started. LoadAll turns rows back into values through ReadValue, and Commit wraps its changes
 * in one transaction through Write and Apply. Failing helpers leave their message in error_ for
 * the outer calls to report, while wal_ and unflushed_ decide when an extra disk flush is needed.
 */
#include "engine/data/sqlite_backend.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/data/store.h"

namespace engine::detail {
SqliteCommitHook sqliteCommitHook = nullptr;
}  // namespace engine::detail

namespace engine {
namespace {

namespace fs = std::filesystem;

// Written to the file's type column; never renumber.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

// sqlite3_close refuses with SQLITE_BUSY while statements are still unfinalized, so each Statement
// has to go before its Db.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The text is fetched before its length because the fetch may convert the value, and the byte
// count must describe the converted form. Using the count keeps embedded NULs; a NULL column gives
// an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so the string must outlive the
// binding. Apply binds strings owned by the changes map, and Run clears the bindings before the
// next row.
int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Compared as 64 bits: 4294967296 cut to 32 bits would be 0 and pass for Int.
bool IsType(sqlite3_stmt* row, ValueType type) {
    return sqlite3_column_int64(row, 1) == static_cast<int>(type);
}

// Rows written by another program or an older build may hold anything; such a row is skipped.
std::optional<StoreValue> ReadValue(sqlite3_stmt* row) {
    // Checked before IsType, because SQLite would convert a text tag such as "abc" to 0, which is
    // Int.
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    const int storage = sqlite3_column_type(row, 2);
    if (IsType(row, ValueType::Int) && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        // Out of range values are refused, not wrapped: 3000000000 would otherwise turn negative.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
        return StoreValue{static_cast<int32_t>(value)};
    }
    if (IsType(row, ValueType::Float)) {
        // SQLite turns a bound NaN into NULL.
        if (storage == SQLITE_NULL) return StoreValue{std::numeric_limits<float>::quiet_NaN()};
        if (storage != SQLITE_FLOAT) return std::nullopt;
        const double value = sqlite3_column_double(row, 2);
        // Infinities pass, as float can hold them. A finite value such as 1e39 does not fit, and
        // casting it would be undefined.
        if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return std::nullopt;
        // Exact: the double was made from a float.
        return StoreValue{static_cast<float>(value)};
    }
    if (IsType(row, ValueType::String) && storage == SQLITE_TEXT) return StoreValue{ColumnText(row, 2)};
    return std::nullopt;
}

constexpr const char* kSyncFrameEnd = "PRAGMA synchronous=NORMAL";
constexpr const char* kSyncFlushed = "PRAGMA synchronous=FULL";

// Extended result codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff gives 11, SQLITE_CORRUPT.
bool IsDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// One connection with its prepared statements. The constructor is private and Open hands out an
// object only after Setup succeeded, so the other public methods can rely on the table and every
// statement being there.
class SqliteBackend final : public StoreBackend {
  public:
    struct Opened {
        std::unique_ptr<SqliteBackend> backend;
        bool damaged = false;
        std::string error;
    };

    static Opened Open(const std::string& path) {
        auto backend = std::unique_ptr<SqliteBackend>(new SqliteBackend(path));
        const int code = backend->Setup();
        if (code == SQLITE_OK) return {std::move(backend), false, {}};
        // The message is copied before backend is destroyed on return. That closes the connection,
        // so MakeSqliteBackend can then rename the file.
        return {nullptr, IsDamaged(code), backend->error_};
    }

    std::map<std::string, StoreValue> LoadAll() override {
        std::map<std::string, StoreValue> values;
        sqlite3_stmt* row = selectAll_.get();
        int code;
        while ((code = sqlite3_step(row)) == SQLITE_ROW) {
            std::string key = ColumnText(row, 0);
            auto value = sqlite3_column_type(row, 0) == SQLITE_TEXT ? ReadValue(row) : std::nullopt;
            if (value) {
                values.insert_or_assign(std::move(key), std::move(*value));
            } else {
                Debug::LogWarning("store: skipped the malformed value of key \"" + key + "\" in " + path_);
            }
        }
        // Any code but SQLITE_DONE means the scan stopped early; the rows read so far are dropped,
        // so the caller never sees part of a store.
        if (code != SQLITE_DONE) {
            Debug::LogError("store: reading " + path_ + " failed: " + sqlite3_errmsg(db_.get()));
            values.clear();
        }
        sqlite3_reset(row);
        return values;
    }

    bool Commit(const std::map<std::string, std::optional<StoreValue>>& changes, bool clearFirst,
                Durability durability) override {
        // Outside WAL mode every commit is flushed anyway.
        const bool flush = durability == Durability::PowerCut && wal_;
        // With nothing to change, an ordinary save succeeds at once and one that needs a flush
        // syncs the earlier commits. Everything else goes through Write.
        const bool done = changes.empty() && !clearFirst ? !flush || FlushEarlierCommits()
                                                         : Write(changes, clearFirst, flush);
        if (!done)
            Debug::LogError("store: saving to " + path_ + " failed, nothing of it was written: " + error_);
        return done;
    }

  private:
    explicit SqliteBackend(std::string path) : path_(std::move(path)) {}

    int Setup() {
        sqlite3* raw = nullptr;
        int code = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite usually returns a handle even when opening fails. Taking it before the check gets
        // it closed and lets Fail read its message.
        db_.reset(raw);
        if (code != SQLITE_OK) return Fail(code);
        // Another process may hold the file for a moment.
        sqlite3_busy_timeout(db_.get(), 2000);

        Statement journal;
        if ((code = Prepare("PRAGMA journal_mode=WAL", journal)) != SQLITE_OK) return code;
        if ((code = sqlite3_step(journal.get())) != SQLITE_ROW) return Fail(code);
        wal_ = ColumnText(journal.get(), 0) == "wal";
        if (!wal_) {
            Debug::LogWarning("store: " + path_ + " cannot use a write-ahead log, using " +
                              ColumnText(journal.get(), 0));
        }
        journal.reset();

        // In WAL mode NORMAL keeps every commit through a crash or kill of the process and costs no disk
        // flush; a power cut can undo only the last commits. Elsewhere NORMAL could damage the file then.
        if ((code = Exec(wal_ ? kSyncFrameEnd : kSyncFlushed)) != SQLITE_OK) return code;
        // No declared type on value: SQLite keeps each value in the storage class it was bound with.
        if ((code = Exec("CREATE TABLE IF NOT EXISTS kv"
                         "(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)")) != SQLITE_OK) {
            return code;
        }
        // The file is small; checking it whole at open finds damage before a commit could spread it.
        if ((code = CheckIntact()) != SQLITE_OK) return code;

        // Prepared last, because SQLite looks up table names while preparing and kv must exist by
        // then. BEGIN IMMEDIATE takes the write lock at the start, so a competing writer is met
        // before any change is applied.
        const std::pair<const char*, Statement*> statements[] = {
            {"SELECT key, type, value FROM kv", &selectAll_},
            {"INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
             &upsert_},
            {"DELETE FROM kv WHERE key = ?1", &erase_},
            {"DELETE FROM kv", &clear_},
            {"BEGIN IMMEDIATE", &begin_},
            {"COMMIT", &commit_},
        };
        for (const auto& [sql, statement] : statements) {
            if ((code = Prepare(sql, *statement)) != SQLITE_OK) return code;
        }
        return SQLITE_OK;
    }

    // The check yields a single "ok" row or rows describing problems, of which the first is kept
    // as the message. Returning SQLITE_CORRUPT makes Open report damage, the one result that gets
    // the file moved aside.
    int CheckIntact() {
        Statement check;
        int code = Prepare("PRAGMA quick_check", check);
        if (code != SQLITE_OK) return code;
        code = sqlite3_step(check.get());
        if (code != SQLITE_ROW) return Fail(code);
        const std::string result = ColumnText(check.get(), 0);
        if (result == "ok") return SQLITE_OK;
        error_ = "integrity check: " + result;
        return SQLITE_CORRUPT;
    }

    // The safety level cannot change inside a transaction, so it is set around it.
    bool Write(const std::map<std::string, std::optional<StoreValue>>& changes, bool clearFirst, bool flush) {
        // If the level cannot be raised, nothing is written, since the commit could not keep the
        // durability asked for.
        if (flush && Exec(kSyncFlushed) != SQLITE_OK) return false;
        const bool applied = Apply(changes, clearFirst);
        // Autocommit is off only while a transaction is open. A failed BEGIN opens none, and some
        // errors make SQLite roll back by itself. Calling sqlite3_exec directly, not Exec, keeps
        // the first cause in error_.
        if (!applied && !sqlite3_get_autocommit(db_.get()))
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        if (flush && sqlite3_exec(db_.get(), kSyncFrameEnd, nullptr, nullptr, nullptr) != SQLITE_OK) {
            Debug::LogWarning("store: " + path_ +
                              " keeps flushing every commit: " + sqlite3_errmsg(db_.get()));
        }
        // A flushed commit syncs the whole log, earlier commits included.
        if (applied) unflushed_ = wal_ && !flush;
        return applied;
    }

    // A checkpoint syncs the log before copying it into the file, and the file after.
    bool FlushEarlierCommits() {
        // No commit through this object is waiting for a flush, so the checkpoint can be skipped.
        if (!unflushed_) return true;
        int logFrames = 0;
        int copiedFrames = 0;
        // PASSIVE does not wait for other connections and can return SQLITE_OK with only part of
        // the log copied, hence the frame counts.
        const int code = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                                   &copiedFrames);
        if (code != SQLITE_OK) {
            Fail(code);
            return false;
        }
        // With 10 frames in the log and 6 copied this fails, and unflushed_ stays set, so the next
        // flushing commit tries again.
        if (copiedFrames < logFrames) {
            error_ = "another connection is reading the log";
            return false;
        }
        unflushed_ = false;
        return true;
    }

    // Runs BEGIN, the optional clear, one statement per change and COMMIT, stopping at the first
    // failure and leaving the rollback to Write. The clear must precede the changes: after
    // DeleteAll and then setting "a", the table has to end up holding just "a".
    bool Apply(const std::map<std::string, std::optional<StoreValue>>& changes, bool clearFirst) {
        if (!Run(begin_.get())) return false;
        if (clearFirst && !Run(clear_.get())) return false;
        size_t index = 0;
        for (const auto& [key, value] : changes) {
            sqlite3_stmt* statement = value ? upsert_.get() : erase_.get();
            int code = BindText(statement, 1, key);
            if (value && code == SQLITE_OK) code = BindValue(statement, *value);
            if (code != SQLITE_OK) {
                // A failed bind never reaches Run, so the pointers already bound are dropped here
                // before their strings can go away.
                sqlite3_clear_bindings(statement);
                error_ = sqlite3_errstr(code);
                return false;
            }
            if (!Run(statement)) return false;
            // The index is zero-based and counts changes only, not BEGIN or the clear: two changes
            // give 0 and 1.
            if (detail::sqliteCommitHook && !detail::sqliteCommitHook(index)) {
                error_ = "stopped by the commit hook";
                return false;
            }
            ++index;
        }
        // A COMMIT that fails as busy leaves the transaction open; Write sees that and rolls it
        // back.
        return Run(commit_.get());
    }

    // Fills parameters 2 and 3 of the upsert with a tag and a storage class that ReadValue accepts
    // as a pair: 1.5f becomes tag 1 with the real 1.5. A new StoreValue type needs a branch in
    // both.
    static int BindValue(sqlite3_stmt* statement, const StoreValue& value) {
        const auto bindType = [statement](ValueType type) {
            return sqlite3_bind_int(statement, 2, static_cast<int>(type));
        };
        if (const auto* number = std::get_if<int32_t>(&value)) {
            const int code = bindType(ValueType::Int);
            return code != SQLITE_OK ? code : sqlite3_bind_int(statement, 3, *number);
        }
        if (const auto* number = std::get_if<float>(&value)) {
            const int code = bindType(ValueType::Float);
            return code != SQLITE_OK ? code : sqlite3_bind_double(statement, 3, *number);
        }
        const int code = bindType(ValueType::String);
        return code != SQLITE_OK ? code : BindText(statement, 3, std::get<std::string>(value));
    }

    // Steps a statement that returns no rows and leaves it reset and unbound.
    bool Run(sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        // Read before the reset, as later calls on the connection may replace the message.
        if (code != SQLITE_DONE) error_ = sqlite3_errmsg(db_.get());
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return code == SQLITE_DONE;
    }

    int Exec(const char* sql) {
        const int code = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
        return code == SQLITE_OK ? code : Fail(code);
    }

    int Prepare(const char* sql, Statement& statement) {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        // raw is null after a failure, so statement then ends up empty.
        statement.reset(raw);
        return code == SQLITE_OK ? code : Fail(code);
    }

    // Hands the code back so that callers can record the message and return in one step. db_ is
    // null when SQLite could not even allocate a handle; the generic text for the code is used
    // then.
    int Fail(int code) {
        error_ = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
        return code;
    }

    std::string path_;
    std::string error_;
    bool wal_ = false;
    // Commits since the last flush that a power cut could undo.
    bool unflushed_ = false;
    // Declared first so it is closed after the statements are finalized.
    Db db_;
    Statement selectAll_, upsert_, erase_, clear_, begin_, commit_;
};

// Keeps a damaged file (and its log) for inspection under a new name; returns that name, or "" on failure.
std::string MoveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".corrupt-" + std::to_string(std::time(nullptr));
    std::string aside = base;
    std::error_code ec;
    // A rename can replace an existing file, so a free name is searched: a second move within the
    // same second gets the suffix "-1", a third "-2".
    for (int n = 1; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // A log left beside the new empty file would be replayed into it.
    fs::rename(path + "-wal", aside + "-wal", ec);
    // The rename also fails when there is no log; removing a missing file is no error.
    if (ec) fs::remove(path + "-wal", ec);
    // The -shm file is only an index of the log, which SQLite can rebuild, so it is not kept.
    fs::remove(path + "-shm", ec);
    return aside;
}

}  // namespace

std::unique_ptr<StoreBackend> MakeSqliteBackend(const std::string& path) {
    if (path.empty()) {
        Debug::LogError("store: no file path given");
        return nullptr;
    }
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    // A bare file name has no parent folder; ec then stays clear and the check below passes.
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        Debug::LogError("store: cannot create the folder of " + path + ": " + ec.message());
        return nullptr;
    }

    auto opened = SqliteBackend::Open(path);
    if (opened.backend) return std::move(opened.backend);
    // A locked file or missing permission is not damage: the file stays where it is and the caller
    // gets nullptr.
    if (!opened.damaged) {
        Debug::LogError("store: cannot open " + path + ": " + opened.error);
        return nullptr;
    }
    std::string moveError;
    const std::string aside = MoveAside(path, moveError);
    if (aside.empty()) {
        Debug::LogError("store: " + path + " is damaged (" + opened.error +
                        ") and cannot be moved aside: " + moveError);
        return nullptr;
    }
    Debug::LogError("store: " + path + " is damaged (" + opened.error + "); moved to " + aside +
                    ", starting empty");
    // Tried once more on the now free path; a second failure returns nullptr.
    opened = SqliteBackend::Open(path);
    if (!opened.backend) Debug::LogError("store: cannot open " + path + ": " + opened.error);
    return std::move(opened.backend);
}

}  // namespace engine
