// The backend stand-in's records, in one SQLite file: players, their sign-in credentials and session
// tickets (kept as digests, never in the clear), user data, title data, and the answers of server
// functions already run (so a repeated call is answered again instead of applied twice).
//
// Every use goes through Run, which holds the store's lock and makes the body one transaction: it
// commits when the body returns normally and rolls back when the body throws (services/common/sqlite_db.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "services/common/sqlite_db.h"

namespace backend {

struct StoredValue {
    std::string value;
    std::string permission;  // "Public" or "Private"
    int64_t updatedMs = 0;
};

class StandInStore {
public:
    // Creates the file and its tables when missing; nullptr with the reason when it cannot.
    static std::unique_ptr<StandInStore> Open(const std::string& path, std::string& error);
    ~StandInStore();

    template <class Body>
    auto Run(Body&& body) {
        return db_->Run(std::forward<Body>(body));
    }

    // The operations below are for use inside Run.
    std::optional<std::string> LoginPlayer(const std::string& kind, const std::string& credentialDigest);
    void AddPlayer(const std::string& playerId, int64_t createdMs);
    void AddLogin(const std::string& kind, const std::string& credentialDigest, const std::string& playerId);
    std::optional<int64_t> PlayerCreated(const std::string& playerId);
    std::map<std::string, std::string> PlayerLogins(const std::string& playerId);  // kind -> credential digest

    void AddSession(const std::string& ticketDigest, const std::string& playerId, int64_t expiresMs);
    // The player of a ticket that has not expired at `nowMs`.
    std::optional<std::string> SessionPlayer(const std::string& ticketDigest, int64_t nowMs);
    void DropExpiredSessions(int64_t nowMs);

    std::map<std::string, StoredValue> UserData(const std::string& playerId);
    std::optional<StoredValue> UserValue(const std::string& playerId, const std::string& key);
    void PutUserValue(const std::string& playerId, const std::string& key, const std::string& value,
                      const std::string& permission, int64_t nowMs);
    void RemoveUserValue(const std::string& playerId, const std::string& key);
    // Counts every change of a player's user data.
    int64_t DataVersion(const std::string& playerId);

    std::map<std::string, std::string> TitleData();
    void PutTitleValue(const std::string& key, const std::string& value);

    std::optional<std::string> CallAnswer(const std::string& playerId, const std::string& callId);
    void PutCallAnswer(const std::string& playerId, const std::string& callId, const std::string& answer, int64_t nowMs);
    // Forgets answers kept since before `ms`: a repeat comes within seconds, not hours.
    void DropCallAnswersBefore(int64_t ms);

private:
    explicit StandInStore(std::unique_ptr<services::SqliteDb> db) : db_(std::move(db)) {}
    services::SqliteDb::Statement Prepare(const char* sql) { return db_->Prepare(sql); }
    void BumpVersion(const std::string& playerId);

    std::unique_ptr<services::SqliteDb> db_;
};

}  // namespace backend
