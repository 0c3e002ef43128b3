// One SQLite file of a stand-in, with cached statements and one lock: every use goes through Run,
// which holds the lock and makes the body one transaction (committed when the body returns, rolled
// back when it throws). Statement errors throw std::runtime_error.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace services {

class SqliteDb {
public:
    // Opens (creating when missing) and applies `schema`; nullptr with the reason when it cannot.
    static std::unique_ptr<SqliteDb> Open(const std::string& path, const char* schema, std::string& error);
    ~SqliteDb();

    template <class Body>
    auto Run(Body&& body) {
        std::lock_guard lock(mutex_);
        Exec("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                Exec("COMMIT");
            } else {
                auto result = body();
                Exec("COMMIT");
                return result;
            }
        } catch (...) {
            Rollback();
            throw;
        }
    }

    // A cached statement, reset and unbound when this handle goes. Bind in parameter order.
    class Statement {
    public:
        Statement(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        Statement& Bind(const std::string& text);
        Statement& Bind(int64_t value);
        // True while there is a row.
        bool Step();
        std::string Text(int column) const;
        int64_t Integer(int column) const;

    private:
        void Check(int rc);
        sqlite3* db_;
        sqlite3_stmt* s_;
        int index_ = 0;
    };

    // For use inside Run.
    Statement Prepare(const char* sql);
    // Rows changed by the last statement.
    int64_t Changes() const;

private:
    explicit SqliteDb(sqlite3* db) : db_(db) {}
    void Exec(const char* sql);
    void Rollback();

    sqlite3* db_;
    std::map<const char*, sqlite3_stmt*> statements_;
    std::mutex mutex_;
};

}  // namespace services
