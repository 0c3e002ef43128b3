/*
 * Turns a withdraw request into a debit and an e-mail, and stores the outcome per player and
 * request id. Request returns a stored answer, waits for the same request already in progress, or
 * claims the key in running_ and calls Run. Run debits through the backend, mails the operators
 * and asks for a refund when the mail fails, setting keep for answers that are final. Other
 * answers leave the id open for another attempt. mutex_ covers the ledger and running_ but not
 * Run, so slow network calls hold up only repeats of the same request.
 */
#include "services/mail/withdraw_desk.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/log.h"
#include "services/backend/protocol.h"
#include "services/mail/withdraw.h"

namespace mail {

namespace {

using nlohmann::json;

constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS answers(request TEXT PRIMARY KEY, status INTEGER NOT NULL, body TEXT NOT NULL,"
    " created INTEGER NOT NULL);";

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

DeskReply Refuse(int status, const char* error, const std::string& message) {
    return {status, backend::ErrorBody(status, error, 1000, message)};
}

// A field that is missing or not a string reads as empty text, which passes the wallet check as no
// linked wallet but fails the request id check.
std::string Text(const json& body, const char* name) {
    auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::unique_ptr<WithdrawDesk> WithdrawDesk::Open(DeskConfig config, ServerFunction backend, std::string& error) {
    sqlite3* db = nullptr;
    std::string path = config.ledger.string();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = "cannot open the withdraw ledger " + path;
        // sqlite3_open_v2 usually hands back a handle even when it fails, so it is closed on this
        // path too; closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    return std::unique_ptr<WithdrawDesk>(new WithdrawDesk(std::move(config), std::move(backend), db));
}

WithdrawDesk::~WithdrawDesk() { sqlite3_close(db_); }

std::optional<DeskReply> WithdrawDesk::Kept(const std::string& key) {
    sqlite3_stmt* s = nullptr;
    std::optional<DeskReply> reply;
    if (sqlite3_prepare_v2(db_, "SELECT status, body FROM answers WHERE request = ?", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* body = sqlite3_column_text(s, 1);
        reply = DeskReply{sqlite3_column_int(s, 0), body ? reinterpret_cast<const char*>(body) : ""};
    }
    sqlite3_finalize(s);
    return reply;
}

// The request column is the primary key, so a second answer under one key replaces the row. A
// failed write is only logged, and the caller still gets its answer.
void WithdrawDesk::Keep(const std::string& key, const DeskReply& reply) {
    sqlite3_stmt* s = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO answers(request, status, body, created) VALUES(?, ?, ?, ?)",
                                 -1, &s, nullptr) == SQLITE_OK &&
              sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_bind_int(s, 2, reply.status) == SQLITE_OK &&
              sqlite3_bind_text(s, 3, reply.body.data(), static_cast<int>(reply.body.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_bind_int64(s, 4, NowSeconds()) == SQLITE_OK && sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    if (!ok) engine::Debug::LogError("withdraw: an answer could not be kept in the ledger");
}

DeskReply WithdrawDesk::Request(const std::string& player, const json& body) {
    std::string typed = Text(body, "AmountText"), contractId = Text(body, "ContractID"), requestId = Text(body, "RequestId");
    if (typed.size() > 64 || !IsWalletAddress(contractId) || !IsRequestId(requestId))
        return Refuse(400, "InvalidParams", "AmountText, ContractID or RequestId is not in the expected form");
    std::optional<int64_t> amount = ParseWithdrawAmount(typed);
    if (!amount || *amount < 0) return Refuse(400, refusal::InvalidAmount, "the amount is not a whole number of 0 or more");

    // A request id cannot contain a slash, so equal ids from two players give different keys.
    const std::string key = player + "/" + requestId;
    {
        std::unique_lock lock(mutex_);
        while (true) {
            // The ledger is read again after each wake-up. A repeat that waited returns the answer
            // if it was kept; if not, the first waiter to find the key free runs the request
            // itself.
            if (std::optional<DeskReply> kept = Kept(key)) return *kept;
            if (!running_.count(key)) break;
            finished_.wait(lock);
        }
        running_.insert(key);
    }
    bool keep = false;
    DeskReply reply = Run(player, requestId, typed, *amount, contractId, keep);
    // Storing the answer and releasing the key happen under one lock, so no repeat can look
    // between the two steps. All waiters are woken because they share finished_ whatever their
    // key.
    std::lock_guard lock(mutex_);
    if (keep) Keep(key, reply);
    running_.erase(key);
    finished_.notify_all();
    return reply;
}

DeskReply WithdrawDesk::Run(const std::string& player, const std::string& requestId, const std::string& typed,
                            int64_t amount, const std::string& contractId, bool& keep) {
    std::string error;
    const json parameter = {{"amount", amount}};
    // The call id is built from the request id, so a retry of an open request repeats the same
    // debit call, which the backend applies once.
    std::optional<json> debit = backend_(player, backend::fn::DebitWithdrawal, parameter, "withdraw-debit-" + requestId, error);
    if (!debit) return Refuse(502, "ServiceUnavailable", "the backend could not be reached");
    if (!debit->value("Debited", false)) {
        std::string reason = debit->value("Reason", std::string());
        // Refusals are final for this request id except NoMinimum, where the next try with the
        // same id asks the backend again.
        keep = reason != backend::reason::NoMinimum;
        if (reason == backend::reason::NotEnough) return Refuse(400, refusal::NotEnough, "the amount is beyond the balance");
        if (reason == backend::reason::BelowMinimum) return Refuse(400, refusal::BelowMinimum, "the amount is below the minimum");
        if (reason == backend::reason::NoMinimum) return Refuse(503, "ServiceUnavailable", "withdrawals are not set up");
        return Refuse(400, refusal::InvalidAmount, "the amount is not accepted");
    }
    // The mail shows the amount as typed, while the debit used the parsed number: " 150" debits
    // 150. The message id comes from the request id, so a retry mails under the same one.
    std::string message = ComposeWithdrawMail({config_.from, config_.to, typed, contractId, player},
                                              requestId + "@withdraw.puzzle-trio", MailDate(NowSeconds()));
    SmtpOutcome sent = Submit(config_.smtp, {config_.from, {config_.to}}, message);
    if (sent.sent) {
        keep = true;
        return {200, backend::OkBody({{"Sent", true}, {"VADAZAZO", debit->value("VADAZAZO", std::string())}})};
    }
    engine::Debug::Log("[ " + requestId + " ]  " + sent.error);
    std::optional<json> refund = backend_(player, backend::fn::RefundWithdrawal, parameter, "withdraw-refund-" + requestId, error);
    // Without the refund the request stays open: a retry finds the debit done and mails again.
    if (!refund) return Refuse(502, "ServiceUnavailable", "the request could not be mailed; try again");
    keep = true;
    return Refuse(502, refusal::MailFailed, "the request could not be mailed; the amount was given back");
}

}  // namespace mail
