// Dates, number parsing and splitting: the text forms stored values are written in.
#include <charconv>
#include <cstdio>

#include "engine/text/format.h"

namespace engine {
namespace {

// The calendar range of the runtime's dates; also keeps the millisecond count far from overflow.
constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

// from_chars takes no leading '+', stored and typed numbers may carry one.
std::string_view WithoutPlus(std::string_view text) {
    // "+-5" keeps its plus and is refused later; stripping it would let it through as -5. A lone
    // "+" stays too.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') return text.substr(1);
    return text;
}

// Serves integers and floating types through the matching from_chars overload. `out` is written
// only on success.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    text = WithoutPlus(text);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "12a". Values out of range for T, such as "3000000000" for an int, arrive as an error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    out = value;
    return true;
}

// Digits with an optional fraction and exponent; no "inf", "nan" or hex.
template <class T>
bool ParseReal(std::string_view text, T& out) {
    // `body` serves only to inspect the first character after the sign, because from_chars itself
    // accepts "inf" and "nan". The original text is then parsed, minus sign included.
    std::string_view body = WithoutPlus(text);
    if (!body.empty() && body[0] == '-') body.remove_prefix(1);
    if (body.empty() || !((body[0] >= '0' && body[0] <= '9') || body[0] == '.')) return false;
    return ParseWhole(text, out);
}

}  // namespace

std::string FormatDate(const DateTime& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year(), date.Month(), date.Day());
    return text;
}

std::string FormatDateTime(const DateTime& date) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.Year(), date.Month(), date.Day(),
                  date.Hour(), date.Minute(), date.Second());
    return text;
}

bool ParseDate(std::string_view text, DateTime& out) {
    // A leading minus yields a fourth, empty field, so negative years fail on the count. Zero
    // padding is not required: "2024-3-5" parses.
    std::vector<std::string> parts = Split(text, '-');
    int year = 0, month = 0, day = 0;
    if (parts.size() != 3 || !TryParseInt(parts[0], year) || !TryParseInt(parts[1], month) ||
        !TryParseInt(parts[2], day) || year < kMinYear || year > kMaxYear)
        return false;
    // Month and day have only been read as integers so far; their ranges are left to TryMake.
    return DateTime::TryMake(year, month, day, out);
}

bool TryParseInt(std::string_view text, int& out) {
    return ParseWhole(text, out);
}

bool TryParseFloat(std::string_view text, float& out) {
    return ParseReal(text, out);
}

bool TryParseDouble(std::string_view text, double& out) {
    return ParseReal(text, out);
}

// The result is never empty: empty text gives one empty field, and "a,,b" gives three fields.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) break;
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The rest after the last separator, empty when the text ends with one.
    parts.emplace_back(text.substr(start));
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Written before every part but the first, so joining with the same character undoes
        // Split.
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace engine
