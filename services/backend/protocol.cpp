/*
 * Holds the shared rules of the backend's formats: which keys and functions are reserved, what a
 * level is worth, the JSON envelopes, and how amounts and times are written as text and read back.
 * The functions keep no state. Readers report bad text through their return value, so callers
 * decide whether it means a refusal or a default. The online-time format and the ISO format are
 * separate, and neither reader accepts the other's text.
 */
#include "services/backend/protocol.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/text/format.h"

namespace backend {

bool IsServerKey(std::string_view key) {
    static constexpr std::array<std::string_view, 5> kKeys = {"VIP", "YUX", "VADAZAZO", "DailyToken", "OnlineTime"};
    for (std::string_view k : kKeys)
        if (k == key) return true;
    return false;
}

bool IsOperatorsFunction(std::string_view name) { return name == fn::DebitWithdrawal || name == fn::RefundWithdrawal; }

int64_t VipBonus(int level) {
    static constexpr std::array<int64_t, 6> kBonus = {0, 500'000, 2'000'000, 10'000'000, 500'000'000, 1'000'000'000};
    // The range check guards the table index; a level outside 0 to 5 is worth 0 rather than an
    // error.
    return level >= 0 && level <= 5 ? kBonus[level] : 0;
}

int64_t VipCredit(int level) {
    static constexpr std::array<int64_t, 6> kCredit = {0, 100, 450, 2'500, 13'500, 30'000};
    return level >= 0 && level <= 5 ? kCredit[level] : 0;
}

int ParseLevel(std::string_view text) {
    // Exactly one character, so "05", "3 " and "6" all give -1.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '5') return text[0] - '0';
    return -1;
}

std::string Error::Report() const {
    std::string line = error.empty() ? "UnknownError" : error;
    // A status of 0 is left out, so an error without an HTTP answer shows only its name and
    // message.
    if (httpStatus) line += " (" + std::to_string(httpStatus) + ")";
    if (!errorMessage.empty()) line += ": " + errorMessage;
    return line;
}

std::string OkBody(const nlohmann::json& data) {
    return nlohmann::json{{"code", 200}, {"status", "OK"}, {"data", data}}.dump();
}

namespace {
const char* StatusName(long httpStatus) {
    switch (httpStatus) {
        case 400: return "BadRequest";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "NotFound";
        case 413: return "PayloadTooLarge";
        case 429: return "TooManyRequests";
        // Unlisted codes fall back by class: 502 becomes InternalServerError and 409 becomes
        // BadRequest.
        default: return httpStatus >= 500 ? "InternalServerError" : "BadRequest";
    }
}
}  // namespace

std::string ErrorBody(long httpStatus, std::string_view error, int errorCode, std::string_view message) {
    return nlohmann::json{{"code", httpStatus},
                          {"status", StatusName(httpStatus)},
                          {"error", error},
                          {"errorCode", errorCode},
                          {"errorMessage", message},
                          {"errorDetails", nlohmann::json::object()}}
        .dump();
}

std::optional<double> ReadNumberText(std::string_view text) {
    double value = 0;
    // Infinity and NaN are refused even if the parser takes them, since callers go on to calculate
    // with the value.
    if (!engine::TryParseDouble(text, value) || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int64_t> ReadAmountText(std::string_view text) {
    // The double decides whether the text is a number at all, but it cannot hold whole values
    // above 2^53 exactly: 9007199254740993 would come out one lower. Plain whole texts are
    // therefore read again as integers, while "1e6" gives 1000000 and "2.5" rounds to 3.
    std::optional<double> value = ReadNumberText(text);
    // Whole texts are read exactly; others (the exponent form, fractions) to the nearest whole amount.
    if (value && text.find_first_of(".eE") == std::string_view::npos) {
        // from_chars takes a leading minus but no plus, so the plus is cut off first.
        std::string_view digits = !text.empty() && text[0] == '+' ? text.substr(1) : text;
        long long whole = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
        if (error == std::errc() && end == digits.data() + digits.size()) return whole;
    }
    // The limit lies a little below the 64-bit maximum of about 9.223e18, so llround cannot
    // overflow. A whole text too long for 64 bits also ends up here and is refused.
    if (!value || std::fabs(*value) >= 9.2e18) return std::nullopt;
    return static_cast<int64_t>(std::llround(*value));
}

std::string AmountText(int64_t amount) { return std::to_string(amount); }

// Month first, zero-padded and without milliseconds, as in "03/09/2024 07:05:00".
// ParseOnlineTimeText relies on these fixed positions.
std::string OnlineTimeText(const engine::DateTime& moment) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", moment.Month(), moment.Day(), moment.Year(),
                  moment.Hour(), moment.Minute(), moment.Second());
    return text;
}

namespace {

// Fixed-width digits at `at`; false when any is not a digit.
bool Digits(std::string_view text, size_t at, size_t count, int& out) {
    // Checked before any character is read, so a short text fails instead of being read past its
    // end.
    if (at + count > text.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

bool ParseOnlineTimeText(std::string_view text, engine::DateTime& out) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // The exact length makes the separator indexes valid and rules out trailing text.
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return false;
    if (!Digits(text, 0, 2, month) || !Digits(text, 3, 2, day) || !Digits(text, 6, 4, year) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
        return false;
    // The time parts and the year's lower bound are checked here; whether the day exists in that
    // month is left to TryMake.
    if (year < 1 || hour > 23 || minute > 59 || second > 59) return false;
    return engine::DateTime::TryMake(year, month, day, out, hour, minute, second);
}

std::string WriteOnlineTime(const OnlineTimeRecord& record) {
    // Member order is part of the stored form, so the text is put together by hand.
    return "{\"LastDateTimeSaved\":" + nlohmann::json(record.LastDateTimeSaved).dump() +
           ",\"DailyOnlineTime\":" + std::to_string(record.DailyOnlineTime) + "}";
}

std::optional<OnlineTimeRecord> ReadOnlineTime(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto date = j.find("LastDateTimeSaved");
    auto count = j.find("DailyOnlineTime");
    if (date == j.end() || !date->is_string() || count == j.end() || !count->is_number_integer()) return std::nullopt;
    int64_t n = count->get<int64_t>();
    // Checked before the cast, which would otherwise silently change a count that does not fit 32
    // bits.
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return OnlineTimeRecord{date->get<std::string>(), static_cast<int32_t>(n)};
}

std::string IsoTime(const engine::DateTime& utc) {
    char text[40];
    // The remainder is negative for moments before 1970, so it is shifted into 0 to 999: -1 ms
    // gives 999, matching the last second before the epoch.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.Year(), utc.Month(), utc.Day(),
                  utc.Hour(), utc.Minute(), utc.Second(), static_cast<int>(((utc.UnixMilliseconds() % 1000) + 1000) % 1000));
    return text;
}

bool ParseIsoTime(std::string_view text, engine::DateTime& out) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
    // 20 characters is the form without a fraction, such as "2024-01-01T00:00:00Z". Checking the
    // length first makes the indexes valid.
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        text.back() != 'Z')
        return false;
    if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
        return false;
    // What lies between the seconds and the final Z: ".123" in a 24-character text, empty in a
    // 20-character one.
    std::string_view rest = text.substr(19, text.size() - 20);
    if (!rest.empty()) {
        if (rest[0] != '.' || rest.size() < 2) return false;
        // The scale runs 100, 10, 1, then 0, so ".5" gives 500 ms and ".1239" gives 123. Digits
        // past the third are still checked but add nothing.
        int scale = 100;
        for (size_t i = 1; i < rest.size(); ++i) {
            if (rest[i] < '0' || rest[i] > '9') return false;
            millis += (rest[i] - '0') * scale;
            scale /= 10;
        }
    }
    if (year < 1 || hour > 23 || minute > 59 || second > 59) return false;
    engine::DateTime moment;
    if (!engine::DateTime::TryMake(year, month, day, moment, hour, minute, second)) return false;
    // `out` is set only here, so a refused text leaves the caller's value untouched.
    out = moment.AddSeconds(millis / 1000.0);
    return true;
}

}  // namespace backend
