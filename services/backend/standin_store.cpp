/*
 * Turns each record operation into SQL statements that are prepared anew on every call, with
 * values bound in the order of the question marks. Lookups of a single text or record answer
 * nullopt when there is no row, so a missing record differs from an empty one. A change to user
 * data takes two statements, the row and then the player's version, and relies on the transaction
 * of Run to keep the two together. The store reads no clock: callers pass the times, in
 * milliseconds, that expiry and age are compared with.
 */
#include "services/backend/standin_store.h"

namespace backend {

namespace {

// IF NOT EXISTS lets the same text run on a file that already has its tables, but it also means
// that a column changed here does not reach such a file. The primary keys carry rules the methods
// lean on: a credential of one kind leads to one player, a player has one value per key, and a
// call id has one answer per player.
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

}  // namespace

std::unique_ptr<StandInStore> StandInStore::Open(const std::string& path, std::string& error) {
    std::unique_ptr<services::SqliteDb> db = services::SqliteDb::Open(path, kSchema, error);
    if (!db) return nullptr;
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return std::unique_ptr<StandInStore>(new StandInStore(std::move(db)));
}

StandInStore::~StandInStore() = default;

// Kind and digest together are the primary key, so at most one row can match and a single Step is
// enough.
std::optional<std::string> StandInStore::LoginPlayer(const std::string& kind, const std::string& credentialDigest) {
    auto s = Prepare("SELECT player FROM logins WHERE kind = ? AND credential = ?");
    s.Bind(kind).Bind(credentialDigest);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

// The version is left to its column default of 0. This is a plain INSERT, so an id that is already
// taken conflicts with the primary key instead of replacing the player.
void StandInStore::AddPlayer(const std::string& playerId, int64_t createdMs) {
    auto s = Prepare("INSERT INTO players(id, created) VALUES(?, ?)");
    s.Bind(playerId).Bind(createdMs).Step();
}

// A credential that is already registered conflicts with the primary key, so this call cannot move
// a login to another player.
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

// The map has room for one credential per kind. The table would accept a second of the same kind
// for a player, and the row read last would then stay.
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

// The end time itself no longer counts: a ticket with expires = 5000 is found at 4999 and not at
// 5000. An expired ticket and an unknown one both give nullopt.
std::optional<std::string> StandInStore::SessionPlayer(const std::string& ticketDigest, int64_t nowMs) {
    auto s = Prepare("SELECT player FROM sessions WHERE ticket = ? AND expires > ?");
    s.Bind(ticketDigest).Bind(nowMs);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

// Uses the exact opposite of the comparison in SessionPlayer, so a ticket that could still be
// found at `nowMs` is not deleted.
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

// Inserts or overwrites in one statement. An existing row takes the new permission and time along
// with the value, so a caller that wants to keep the old permission has to pass it again.
void StandInStore::PutUserValue(const std::string& playerId, const std::string& key, const std::string& value,
                                const std::string& permission, int64_t nowMs) {
    auto s = Prepare(
        "INSERT INTO user_data(player, key, value, permission, updated) VALUES(?, ?, ?, ?, ?) "
        "ON CONFLICT(player, key) DO UPDATE SET value = excluded.value, permission = excluded.permission, "
        "updated = excluded.updated");
    s.Bind(playerId).Bind(key).Bind(value).Bind(permission).Bind(nowMs).Step();
    BumpVersion(playerId);
}

// The version moves on even when the key had no row, since the number of deleted rows is not
// looked at.
void StandInStore::RemoveUserValue(const std::string& playerId, const std::string& key) {
    auto s = Prepare("DELETE FROM user_data WHERE player = ? AND key = ?");
    s.Bind(playerId).Bind(key).Step();
    BumpVersion(playerId);
}

// Lets SQLite do the addition, so no old value is read first. For a player without a row in
// `players` nothing is updated.
void StandInStore::BumpVersion(const std::string& playerId) {
    auto s = Prepare("UPDATE players SET version = version + 1 WHERE id = ?");
    s.Bind(playerId).Step();
}

// An unknown player gives 0, the same as a new player whose data has not changed; use
// PlayerCreated to tell them apart.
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

// Replaces the value of an existing key, so the same seed can be written again to a file that has
// it. Keys that are not written again keep their old values.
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

// A second answer for the same player and call id conflicts with the primary key, so the first one
// is never overwritten. Look with CallAnswer before running the function, inside the same Run.
void StandInStore::PutCallAnswer(const std::string& playerId, const std::string& callId, const std::string& answer,
                                 int64_t nowMs) {
    auto s = Prepare("INSERT INTO calls(player, id, answer, created) VALUES(?, ?, ?, ?)");
    s.Bind(playerId).Bind(callId).Bind(answer).Bind(nowMs).Step();
}

// An answer created exactly at `ms` stays. The index on `created` spares this delete a scan of the
// whole table.
void StandInStore::DropCallAnswersBefore(int64_t ms) {
    auto s = Prepare("DELETE FROM calls WHERE created < ?");
    s.Bind(ms).Step();
}

}  // namespace backend
