// What the withdraw form and the operators' withdraw desk agree on: the typed amount, the wallet
// address, the request id, the request e-mail, and the names of the refusals.
//
//   POST {operators}/Withdraw {"AmountText": " 150", "ContractID": "0x...", "RequestId": "..."}
//   with the player's session ticket  ->  {"Sent": true, "VADAZAZO": "850"}  or an error envelope.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mail {

// The amount as a whole number: blanks around it and a sign allowed; a line break or any other control
// character, a fraction, or more than 18 digits is not one.
std::optional<int64_t> ParseWithdrawAmount(std::string_view typed);
// Empty (no wallet linked) or "0x" and 40 hex digits.
bool IsWalletAddress(std::string_view text);
// 8 to 64 letters, digits, "-" or "_".
bool IsRequestId(std::string_view text);

struct WithdrawMail {
    std::string from;
    std::string to;
    std::string amountTyped;
    std::string contractId;
    std::string playFabId;
};
// The whole message, headers and body, with CRLF line ends; `date` in the RFC 5322 form.
std::string ComposeWithdrawMail(const WithdrawMail& mail, const std::string& messageId, const std::string& date);
// "Tue, 26 Dec 2026 15:00:00 +0000" for a moment in unix seconds.
std::string MailDate(int64_t unixSeconds);

// Why a request was refused (the error envelope's "error").
namespace refusal {
inline constexpr const char* InvalidAmount = "InvalidAmount";    // not a whole number, or below 0
inline constexpr const char* NotEnough = "NotEnough";            // beyond the balance
inline constexpr const char* BelowMinimum = "BelowMinimum";      // below the title minimum
inline constexpr const char* MailFailed = "MailFailed";          // not sent; the debit was given back
}  // namespace refusal

}  // namespace mail
