/*
 * Wraps one SQLite connection whose prepared statements are kept for reuse until it closes.
 * Prepare hands out a short-lived handle on a cached statement; the caller binds, steps and reads
 * columns, and the handle's end makes the statement ready for its next use. Errors surface as
 * exceptions, which make Run roll back, while Open turns them into a reason text.
 */
#include "services/common/sqlite_db.h"

#include <sqlite3.h>

#include <stdexcept>

namespace services {

// Without the reset, a statement left in the middle of its rows would stay active and the next
// Bind on it would fail.
SqliteDb::Statement::~Statement() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
}

void SqliteDb::Statement::Check(int rc) {
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(db_));
}

SqliteDb::Statement& SqliteDb::Statement::Bind(const std::string& text) {
    // SQLite numbers parameters from 1, hence the increment first. SQLITE_TRANSIENT makes it copy
    // the text, so the caller's string may go before Step.
    Check(sqlite3_bind_text(s_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteDb::Statement& SqliteDb::Statement::Bind(int64_t value) {
    Check(sqlite3_bind_int64(s_, ++index_, value));
    return *this;
}

bool SqliteDb::Statement::Step() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Check(rc);
    return false;
}

std::string SqliteDb::Statement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(s_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s_, column)) : std::string();
}

int64_t SqliteDb::Statement::Integer(int column) const { return sqlite3_column_int64(s_, column); }

std::unique_ptr<SqliteDb> SqliteDb::Open(const std::string& path, const char* schema, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        // A failed open can still return a handle, which holds the message and must be closed, in
        // that order.
        error = "cannot open the stand-in database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteDb> store(new SqliteDb(db));
    try {
        sqlite3_busy_timeout(db, 5000);
        // WAL with NORMAL sync: a committed change survives the process being killed.
        store->Exec("PRAGMA journal_mode=WAL");
        store->Exec("PRAGMA synchronous=NORMAL");
        store->Exec(schema);
    } catch (const std::exception& e) {
        error = "the stand-in database " + path + " is not usable: " + e.what();
        return nullptr;
    }
    return store;
}

SqliteDb::~SqliteDb() {
    // Statements go first, since sqlite3_close refuses a connection that still has some.
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
}

void SqliteDb::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("store: " + text);
    }
}

// The result is ignored: SQLite may already have rolled back by itself, and Run is about to
// rethrow the original error.
void SqliteDb::Rollback() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

SqliteDb::Statement SqliteDb::Prepare(const char* sql) {
    // The map compares pointers, not text, so pass string literals: a reused buffer could find the
    // statement of its earlier contents.
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(db_));
        it = statements_.emplace(sql, s).first;
    }
    return Statement(db_, it->second);
}

int64_t SqliteDb::Changes() const { return sqlite3_changes(db_); }

}  // namespace services
