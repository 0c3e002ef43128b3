// The operators' withdraw desk, behind their trusted server's POST /Withdraw: it asks the backend to
// debit the amount (a server function that checks it against the stored balance and the title
// minimum in one transaction), mails the request to the operators by SMTP, and has the debit given
// back when the mail cannot be sent. A request id is answered once: a repeat, also one arriving while
// the first is still out, gets the first answer, so a double tap or a retry never debits or mails twice.
// The answers are kept in the desk's own SQLite file.
#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "services/mail/smtp_client.h"

struct sqlite3;

namespace mail {

struct DeskConfig {
    SmtpSettings smtp;
    std::string from;  // the account's address, the request's sender
    std::string to;    // the operators
    std::filesystem::path ledger;  // the SQLite file of answers given
};

// One of the backend's server functions for a player, applied once per call id; the function's
// result, or nullopt when the backend could not be asked (with the reason).
using ServerFunction = std::function<std::optional<nlohmann::json>(
    const std::string& player, const char* function, const nlohmann::json& parameter, const std::string& callId,
    std::string& error)>;

struct DeskReply {
    int status = 200;
    std::string body;  // an answer or error envelope
};

class WithdrawDesk {
public:
    static std::unique_ptr<WithdrawDesk> Open(DeskConfig config, ServerFunction backend, std::string& error);
    ~WithdrawDesk();

    // The request of `player` (known from the session ticket); `body` as the client sent it.
    DeskReply Request(const std::string& player, const nlohmann::json& body);

private:
    WithdrawDesk(DeskConfig config, ServerFunction backend, sqlite3* db)
        : config_(std::move(config)), backend_(std::move(backend)), db_(db) {}
    // Runs a request that no answer is kept for yet; `keep` says whether its answer is final.
    DeskReply Run(const std::string& player, const std::string& requestId, const std::string& typed, int64_t amount,
                  const std::string& contractId, bool& keep);
    std::optional<DeskReply> Kept(const std::string& key);
    void Keep(const std::string& key, const DeskReply& reply);

    DeskConfig config_;
    ServerFunction backend_;
    sqlite3* db_;
    std::mutex mutex_;  // the ledger and the requests out
    std::condition_variable finished_;
    std::set<std::string> running_;
};

}  // namespace mail
