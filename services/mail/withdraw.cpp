/*
 * Checks the typed fields of a withdrawal request and builds the text of its mail. The checks look
 * only at form, and each works without the others. ComposeWithdrawMail takes its date as finished
 * text, in the form MailDate produces.
 */
#include "services/mail/withdraw.h"

#include <cstdio>
#include <ctime>

namespace mail {

std::optional<int64_t> ParseWithdrawAmount(std::string_view typed) {
    size_t begin = typed.find_first_not_of(' ');
    if (begin == std::string_view::npos) return std::nullopt;
    // Only outer spaces are cut: " -250 " gives "-250", while an inner space or a tab fails the
    // digit check.
    std::string_view number = typed.substr(begin, typed.find_last_not_of(' ') - begin + 1);
    bool negative = false;
    if (number.front() == '+' || number.front() == '-') {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    // A lone sign is refused here. 18 digits stay below the int64_t limit of about 9.2 * 10^18, so
    // neither the sum nor the negation can overflow. Zero and negative amounts are returned as
    // valid numbers.
    if (number.empty() || number.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

bool IsWalletAddress(std::string_view text) {
    // Empty text passes, so a caller that needs an address must check for that itself.
    if (text.empty()) return true;
    // 42 is "0x" plus 40 hex digits. Mixed case is accepted without a checksum test.
    if (text.size() != 42 || !text.starts_with("0x")) return false;
    for (char c : text.substr(2))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

bool IsRequestId(std::string_view text) {
    if (text.size() < 8 || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) return false;
    return true;
}

std::string ComposeWithdrawMail(const WithdrawMail& mail, const std::string& messageId, const std::string& date) {
    // The empty line at the end of the headers is what separates them from the body.
    std::string headers = "Date: " + date + "\r\nFrom: <" + mail.from + ">\r\nTo: <" + mail.to +
                          ">\r\nSubject: YUX Withdrawn Request\r\nMessage-ID: <" + messageId +
                          ">\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                          "Content-Transfer-Encoding: 8bit\r\n\r\n";
    // Three lines; the line ends are CRLF on the wire, as SMTP has them.
    return headers + "YUX TOKEN AMOUNT: " + mail.amountTyped + "\r\nContract ID: " + mail.contractId +
           "\r\nPlayfabID: " + mail.playFabId;
}

std::string MailDate(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    // gmtime_r fills the caller's struct, so threads do not share a buffer as with gmtime.
    gmtime_r(&t, &utc);
    // Fixed English names, as mail dates need them whatever the locale. For 0 the result is "Thu,
    // 01 Jan 1970 00:00:00 +0000".
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

}  // namespace mail
