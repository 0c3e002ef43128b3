// What the backend's client and its stand-in agree on: headers, the answer envelopes, the error
// names, the keys only the server writes, the server functions and the text forms of stored values.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/time.h"

namespace backend {

inline constexpr const char* kSessionHeader = "X-Authorization";
inline constexpr const char* kSecretHeader = "X-SecretKey";
// The title the app signs in to unless the settings name another ("backend.titleId").
inline constexpr const char* kDefaultTitleId = "9C1E7";

// The economy keys: readable by their player, written only by the server functions below.
bool IsServerKey(std::string_view key);

// Server functions run through ExecuteCloudScript, each one transaction on the stored values.
namespace fn {
inline constexpr const char* InitAccount = "InitAccount";            // starting values, where absent
inline constexpr const char* SetVIP = "SetVIP";                      // {level, web3Session}: "VIP" = the
                                                                     // level the linked wallet earns (0: 0)
inline constexpr const char* AddVIPBonus = "AddVIPBonus";            // {level}: "YUX" += that level's bonus
inline constexpr const char* CreditToken = "CreditToken";            // the stored level's credit, budget allowing
inline constexpr const char* DebitToken = "DebitToken";              // {amount}: refused beyond the balance
inline constexpr const char* RefillDailyToken = "RefillDailyToken";  // {newVIP}: budget from title data
inline constexpr const char* StampOnlineTime = "StampOnlineTime";    // {count}: "OnlineTime" = server time
inline constexpr const char* StartServiceDay = "StartServiceDay";    // new day: stamp and budget "0" together
// Only for the operators' trusted server (Server/ExecuteCloudScript), never for a player's session.
inline constexpr const char* DebitWithdrawal = "DebitWithdrawal";    // {amount}: within the balance, from the minimum
inline constexpr const char* RefundWithdrawal = "RefundWithdrawal";  // {amount}: a withdrawal not sent, given back
}  // namespace fn
bool IsOperatorsFunction(std::string_view name);

// The level tables: the bonus a bonus pass adds to "YUX" and the tokens one token moment credits, for
// levels 1 to 5; 0 for any other level.
int64_t VipBonus(int level);
int64_t VipCredit(int level);
// "0" to "5" as a level; -1 for any other text.
int ParseLevel(std::string_view text);

// Why a server function changed nothing (FunctionResult "Reason").
namespace reason {
inline constexpr const char* Limit = "Limit";                // no daily budget left
inline constexpr const char* NoLevel = "NoLevel";            // level 0 earns nothing
inline constexpr const char* NotEnough = "NotEnough";        // a debit beyond the balance
inline constexpr const char* BadAmount = "BadAmount";        // a debit below 0
inline constexpr const char* SameDay = "SameDay";            // the service day has not changed
inline constexpr const char* Blocked = "Blocked";            // refill condition not met
inline constexpr const char* BelowMinimum = "BelowMinimum";  // a withdrawal below title "maxwithdrawnamount"
inline constexpr const char* NoMinimum = "NoMinimum";        // title "maxwithdrawnamount" missing or no number
}  // namespace reason

// The error envelope's fields.
struct Error {
    long httpStatus = 0;        // 0: the call never reached the service
    std::string status;         // "BadRequest", "Unauthorized", ...
    std::string error;          // "InvalidParams", "NotAuthenticated", ...; "ConnectionError" unsent
    int errorCode = 0;
    std::string errorMessage;
    // One line for the log: names the error, never a ticket or a credential.
    std::string Report() const;
};

// Answer bodies.
std::string OkBody(const nlohmann::json& data);
std::string ErrorBody(long httpStatus, std::string_view error, int errorCode, std::string_view message);

// Number texts of balances and budgets. Read: an optional sign, digits with an optional fraction,
// an optional exponent ("1.234568E+07"). Written: exact decimal integers.
std::optional<double> ReadNumberText(std::string_view text);
// The nearest whole amount of a stored text; nullopt when it is not a number or is out of range.
std::optional<int64_t> ReadAmountText(std::string_view text);
std::string AmountText(int64_t amount);

// The "OnlineTime" record: {"LastDateTimeSaved":"MM/dd/yyyy HH:mm:ss","DailyOnlineTime":n}.
struct OnlineTimeRecord {
    std::string LastDateTimeSaved;
    int32_t DailyOnlineTime = 0;
};
std::string OnlineTimeText(const engine::DateTime& moment);
bool ParseOnlineTimeText(std::string_view text, engine::DateTime& out);
std::string WriteOnlineTime(const OnlineTimeRecord& record);
// nullopt for text that is not such a record.
std::optional<OnlineTimeRecord> ReadOnlineTime(std::string_view text);

// Service time "2026-12-26T15:00:00.000Z" (UTC).
std::string IsoTime(const engine::DateTime& utc);
bool ParseIsoTime(std::string_view text, engine::DateTime& out);

}  // namespace backend
