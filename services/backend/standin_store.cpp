#include "services/backend/standin_store.h"

#include <sqlite3.h>

#include <stdexcept>

namespace backend {

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, created INTEGER NOT NULL, version INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS logins(kind TEXT NOT NULL, credential TEXT NOT NULL, player TEXT NOT NULL,
                                  PRIMARY KEY(kind, credential));
CREATE TABLE IF NOT EXISTS sessions(ticket TEXT PRIMARY KEY, player TEXT NOT NULL, expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS user_data(player TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,
                                     permission TEXT NOT NULL, updated INTEGER NOT NULL, PRIMARY KEY(player, key));
CREATE TABLE IF NOT EXISTS title_data(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS calls(player TEXT NOT NULL, id TEXT NOT NULL, answer TEXT NOT NULL, created INTEGER NOT NULL,
                                 PRIMARY KEY(player, id));
CREATE INDEX IF NOT EXISTS calls_by_age ON calls(created);
)";

std::string Column(sqlite3_stmt* s, int i) {
    const unsigned char* text = sqlite3_column_text(s, i);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, i)) : std::string();
}

}  // namespace

// A cached statement, reset and unbound when this handle goes.
class StandInStore::Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}
    ~Statement() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Statement& Bind(const std::string& text) {
        Check(sqlite3_bind_text(s_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int64_t value) {
        Check(sqlite3_bind_int64(s_, ++index_, value));
        return *this;
    }
    // True while there is a row.
    bool Step() {
        int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Check(rc);
        return false;
    }
    std::string Text(int i) const { return Column(s_, i); }
    int64_t Integer(int i) const { return sqlite3_column_int64(s_, i); }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* s_;
    int index_ = 0;
};

std::unique_ptr<StandInStore> StandInStore::Open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        error = "cannot open the stand-in database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<StandInStore> store(new StandInStore(db));
    try {
        sqlite3_busy_timeout(db, 5000);
        // WAL with NORMAL sync: a committed change survives the process being killed.
        store->Exec("PRAGMA journal_mode=WAL");
        store->Exec("PRAGMA synchronous=NORMAL");
        store->Exec(kSchema);
    } catch (const std::exception& e) {
        error = "the stand-in database " + path + " is not usable: " + e.what();
        return nullptr;
    }
    return store;
}

StandInStore::~StandInStore() {
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
}

void StandInStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("store: " + text);
    }
}

StandInStore::Statement StandInStore::Prepare(const char* sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(db_));
        it = statements_.emplace(sql, s).first;
    }
    return Statement(db_, it->second);
}

void StandInStore::Begin() { Exec("BEGIN IMMEDIATE"); }
void StandInStore::Commit() { Exec("COMMIT"); }
void StandInStore::Rollback() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

std::optional<std::string> StandInStore::LoginPlayer(const std::string& kind, const std::string& credentialDigest) {
    auto s = Prepare("SELECT player FROM logins WHERE kind = ? AND credential = ?");
    s.Bind(kind).Bind(credentialDigest);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

void StandInStore::AddPlayer(const std::string& playerId, int64_t createdMs) {
    auto s = Prepare("INSERT INTO players(id, created) VALUES(?, ?)");
    s.Bind(playerId).Bind(createdMs).Step();
}

void StandInStore::AddLogin(const std::string& kind, const std::string& credentialDigest, const std::string& playerId) {
    auto s = Prepare("INSERT INTO logins(kind, credential, player) VALUES(?, ?, ?)");
    s.Bind(kind).Bind(credentialDigest).Bind(playerId).Step();
}

std::optional<int64_t> StandInStore::PlayerCreated(const std::string& playerId) {
    auto s = Prepare("SELECT created FROM players WHERE id = ?");
    s.Bind(playerId);
    if (!s.Step()) return std::nullopt;
    return s.Integer(0);
}

std::map<std::string, std::string> StandInStore::PlayerLogins(const std::string& playerId) {
    auto s = Prepare("SELECT kind, credential FROM logins WHERE player = ?");
    s.Bind(playerId);
    std::map<std::string, std::string> out;
    while (s.Step()) out[s.Text(0)] = s.Text(1);
    return out;
}

void StandInStore::AddSession(const std::string& ticketDigest, const std::string& playerId, int64_t expiresMs) {
    auto s = Prepare("INSERT INTO sessions(ticket, player, expires) VALUES(?, ?, ?)");
    s.Bind(ticketDigest).Bind(playerId).Bind(expiresMs).Step();
}

std::optional<std::string> StandInStore::SessionPlayer(const std::string& ticketDigest, int64_t nowMs) {
    auto s = Prepare("SELECT player FROM sessions WHERE ticket = ? AND expires > ?");
    s.Bind(ticketDigest).Bind(nowMs);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

void StandInStore::DropExpiredSessions(int64_t nowMs) {
    auto s = Prepare("DELETE FROM sessions WHERE expires <= ?");
    s.Bind(nowMs).Step();
}

std::map<std::string, StoredValue> StandInStore::UserData(const std::string& playerId) {
    auto s = Prepare("SELECT key, value, permission, updated FROM user_data WHERE player = ?");
    s.Bind(playerId);
    std::map<std::string, StoredValue> out;
    while (s.Step()) out[s.Text(0)] = {s.Text(1), s.Text(2), s.Integer(3)};
    return out;
}

std::optional<StoredValue> StandInStore::UserValue(const std::string& playerId, const std::string& key) {
    auto s = Prepare("SELECT value, permission, updated FROM user_data WHERE player = ? AND key = ?");
    s.Bind(playerId).Bind(key);
    if (!s.Step()) return std::nullopt;
    return StoredValue{s.Text(0), s.Text(1), s.Integer(2)};
}

void StandInStore::PutUserValue(const std::string& playerId, const std::string& key, const std::string& value,
                                const std::string& permission, int64_t nowMs) {
    auto s = Prepare(
        "INSERT INTO user_data(player, key, value, permission, updated) VALUES(?, ?, ?, ?, ?) "
        "ON CONFLICT(player, key) DO UPDATE SET value = excluded.value, permission = excluded.permission, "
        "updated = excluded.updated");
    s.Bind(playerId).Bind(key).Bind(value).Bind(permission).Bind(nowMs).Step();
    BumpVersion(playerId);
}

void StandInStore::RemoveUserValue(const std::string& playerId, const std::string& key) {
    auto s = Prepare("DELETE FROM user_data WHERE player = ? AND key = ?");
    s.Bind(playerId).Bind(key).Step();
    BumpVersion(playerId);
}

void StandInStore::BumpVersion(const std::string& playerId) {
    auto s = Prepare("UPDATE players SET version = version + 1 WHERE id = ?");
    s.Bind(playerId).Step();
}

int64_t StandInStore::DataVersion(const std::string& playerId) {
    auto s = Prepare("SELECT version FROM players WHERE id = ?");
    s.Bind(playerId);
    return s.Step() ? s.Integer(0) : 0;
}

std::map<std::string, std::string> StandInStore::TitleData() {
    auto s = Prepare("SELECT key, value FROM title_data");
    std::map<std::string, std::string> out;
    while (s.Step()) out[s.Text(0)] = s.Text(1);
    return out;
}

void StandInStore::PutTitleValue(const std::string& key, const std::string& value) {
    auto s = Prepare("INSERT INTO title_data(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    s.Bind(key).Bind(value).Step();
}

std::optional<std::string> StandInStore::CallAnswer(const std::string& playerId, const std::string& callId) {
    auto s = Prepare("SELECT answer FROM calls WHERE player = ? AND id = ?");
    s.Bind(playerId).Bind(callId);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

void StandInStore::PutCallAnswer(const std::string& playerId, const std::string& callId, const std::string& answer,
                                 int64_t nowMs) {
    auto s = Prepare("INSERT INTO calls(player, id, answer, created) VALUES(?, ?, ?, ?)");
    s.Bind(playerId).Bind(callId).Bind(answer).Bind(nowMs).Step();
}

void StandInStore::DropCallAnswersBefore(int64_t ms) {
    auto s = Prepare("DELETE FROM calls WHERE created < ?");
    s.Bind(ms).Step();
}

}  // namespace backend
