/*
 * Turns numbers into text in two stages: rounded decimal digits are produced first, as Fixed or
 * Significant, and then laid out by FixedText, GeneralText or FormatCustom. FormatNumber chooses
 * the route from the argument's type and the shape of the spec. Floating values are printed by
 * GuardedPrint with surplus digits, which RoundOff must then cut, so the two belong together.
 * Integers keep exact digits, except under G with an explicit precision, which goes through
 * double.
 */
#include "engine/text/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine::text {
namespace {

// Digits printed past the rounding position; only a tail of exactly "500" can hide a tie.
constexpr int kGuardDigits = 3;
// Enough digits for the exact decimal expansion of any double.
constexpr int kExactDigits = 1100;

// The sign is kept apart so that rounding and padding work on the magnitude alone. 1.5 at two
// decimals is whole "1" and fraction "50"; 0.25 has an empty whole.
struct Fixed {
    bool negative = false;
    std::string whole;     // integer digits without leading zeros; empty for zero
    std::string fraction;  // exactly the requested number of digits
    bool IsZero() const { return whole.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};

std::string Print(const char* pattern, int precision, double value) {
    // The first call only measures. The second may write size + 1 characters because its closing
    // null lands on the string's own terminator.
    int size = std::snprintf(nullptr, 0, pattern, precision, value);
    std::string text(static_cast<size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, precision, value);
    return text;
}

// Adds one unit in the last place; returns true when the carry runs out of the front.
bool Increment(std::string& digits) {
    // "199" becomes "200" and returns false; "99" becomes "00" and returns true, and the caller
    // must then put a '1' in front. An empty string also counts as a carry.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Cuts `digits` to `keep`, rounding half away from zero on the first digit dropped.
// Returns true on a carry out of the front.
bool RoundOff(std::string& digits, size_t keep) {
    // The deciding digit is read before resize drops it. Callers must bring at least `keep`
    // digits, since resize would otherwise append null characters.
    bool up = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    return up && Increment(digits);
}

void StripLeadingZeros(std::string& digits) {
    // A string of zeros becomes empty, the form Fixed::IsZero expects.
    size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);
}

// printf rounds the exact value half to even at the precision asked. Printing a few digits more and
// rounding those ourselves gives half away from zero, unless the extra digits read exactly "500";
// then the exact expansion decides.
std::string GuardedPrint(const char* pattern, int precision, double magnitude) {
    auto guardTail = [](const std::string& text) {
        // In %e text the digits end at the 'e'; %f text has none, so find returns npos and the
        // minimum picks the full length.
        size_t end = std::min(text.find('e'), text.size());
        return text.compare(end - kGuardDigits, kGuardDigits, "500") == 0;
    };
    std::string text = Print(pattern, precision + kGuardDigits, magnitude);
    // 2.675 at two decimals first prints as 2.67500, which looks like a tie. The exact expansion
    // starts 2.67499, so it rounds down to 2.67, while 0.125 is a true tie and becomes 0.13.
    if (guardTail(text)) text = Print(pattern, std::max(kExactDigits, precision + kGuardDigits), magnitude);
    return text;
}

// `precision` significant digits of a finite magnitude > 0: d.ddd × 10^exponent.
struct Significant {
    std::string digits;
    int exponent = 0;
};

Significant SignificantOf(double magnitude, int precision) {
    std::string text = GuardedPrint("%.*e", precision - 1, magnitude);
    size_t e = text.find('e');
    // The text reads "d.ddde±xx"; the point at index 1 is skipped. The guard digits ensure that it
    // is there even for a precision of 1, the smallest allowed.
    Significant s{text.substr(0, 1) + text.substr(2, e - 2), std::stoi(text.substr(e + 1))};
    if (RoundOff(s.digits, static_cast<size_t>(precision))) {
        // 9.96 at two digits rounds to "00" with a carry. The '1' in front and the dropped last
        // digit give "10", and the exponent goes from 0 to 1.
        s.digits.insert(s.digits.begin(), '1');
        s.digits.pop_back();
        ++s.exponent;
    }
    return s;
}

Fixed FixedOf(double value, int decimals) {
    Fixed f;
    f.negative = std::signbit(value);
    std::string text = GuardedPrint("%.*f", decimals, std::fabs(value));
    size_t point = text.find('.');
    // The guard digits force a point into the text even when `decimals` is 0, so `point` is always
    // a valid index.
    std::string digits = text.substr(0, point) + text.substr(point + 1);
    size_t wholeCount = point;
    if (RoundOff(digits, wholeCount + static_cast<size_t>(decimals))) {
        // 9.996 at two decimals: "999" carries to "1000", and with wholeCount now 2 it splits into
        // "10" and "00".
        digits.insert(digits.begin(), '1');
        ++wholeCount;
    }
    f.whole = digits.substr(0, wholeCount);
    f.fraction = digits.substr(wholeCount);
    StripLeadingZeros(f.whole);
    return f;
}

Fixed FixedOf(long long value, int decimals) {
    Fixed f;
    f.negative = value < 0;
    // Negated as unsigned, because the smallest long long has no positive counterpart and negating
    // it directly would overflow.
    unsigned long long magnitude =
        f.negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    if (magnitude != 0) f.whole = std::to_string(magnitude);
    f.fraction.assign(static_cast<size_t>(decimals), '0');
    return f;
}

// Custom patterns see a double as its first 15 significant digits (a float as 7), as the runtime does,
// and round those at the pattern's last place.
Fixed FixedOfShortened(double value, int significant, int decimals) {
    Fixed f;
    f.negative = std::signbit(value);
    if (value == 0) {
        f.fraction.assign(static_cast<size_t>(decimals), '0');
        return f;
    }
    // Rounding twice is intended here: 2.675 shortens to 2.67500000000000 and then gives 2.68
    // under "0.00", although F2 gives 2.67.
    Significant s = SignificantOf(std::fabs(value), significant);
    std::string digits = std::move(s.digits);
    // Digits in front of the point: 1234.5 has exponent 3 and so four. 0.05 has exponent -2 and so
    // -1, which means one zero must go between the point and the first digit.
    long long wholeCount = s.exponent + 1LL;
    if (wholeCount < 0) {
        digits.insert(0, static_cast<size_t>(-wholeCount), '0');
        wholeCount = 0;
    }
    auto keep = static_cast<size_t>(wholeCount + decimals);
    // Large values need places beyond the significant digits: 1e20 has 21 whole digits but only 15
    // known ones, and zeros fill the rest.
    if (digits.size() < keep) digits.append(keep - digits.size(), '0');
    // `keep` may be 0: 0.5 without decimals leaves no digits, carries, and ends as whole "1".
    if (RoundOff(digits, keep)) {
        digits.insert(digits.begin(), '1');
        ++wholeCount;
    }
    f.whole = digits.substr(0, static_cast<size_t>(wholeCount));
    f.fraction = digits.substr(static_cast<size_t>(wholeCount));
    StripLeadingZeros(f.whole);
    return f;
}

// A string argument would make std::get throw; FormatNumber returns strings before control gets
// here.
Fixed FixedOf(const FormatArg& value, int decimals) {
    if (const auto* i = std::get_if<long long>(&value)) return FixedOf(*i, decimals);
    if (const auto* f = std::get_if<float>(&value)) return FixedOf(static_cast<double>(*f), decimals);
    return FixedOf(std::get<double>(value), decimals);
}

std::string Sign(const Fixed& f) {
    // A value that rounds to zero loses its minus: -0.001 at two decimals is "0.00".
    return f.negative && !f.IsZero() ? "-" : "";
}

std::string Grouped(const std::string& whole) {
    std::string out;
    for (size_t i = 0; i < whole.size(); ++i) {
        out += whole[i];
        // Digits still to come after this one. In "1234567" six follow the 1, so a comma goes
        // there.
        size_t left = whole.size() - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

std::string FixedText(const Fixed& f, bool grouped) {
    // Standard formats always show a whole digit; under a custom pattern that depends on its
    // zeros.
    std::string whole = f.whole.empty() ? "0" : f.whole;
    std::string out = Sign(f) + (grouped ? Grouped(whole) : whole);
    if (!f.fraction.empty()) out += '.' + f.fraction;
    return out;
}

// An empty result doubles as the test for "not a floating value" in FormatStandard.
std::optional<double> AsDouble(const FormatArg& value) {
    if (const auto* d = std::get_if<double>(&value)) return *d;
    if (const auto* f = std::get_if<float>(&value)) return static_cast<double>(*f);
    return std::nullopt;
}

std::string NonFiniteText(double value) {
    // Tested first, since every comparison with NaN is false and it would come out as "Infinity".
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// ---- custom digit patterns ----

struct Token {
    enum Kind { Digit, Zero, Point, Comma, Literal } kind;
    std::string text;  // for literals
};

std::vector<Token> Tokenize(std::string_view format) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        switch (c) {
            case '#':
                tokens.push_back({Token::Digit, {}});
                break;
            case '0':
                tokens.push_back({Token::Zero, {}});
                break;
            case '.':
                tokens.push_back({Token::Point, {}});
                break;
            case ',':
                tokens.push_back({Token::Comma, {}});
                break;
            case '\\':
                // Takes the next character literally, even a placeholder; a backslash at the very
                // end is dropped.
                if (i + 1 < format.size()) tokens.push_back({Token::Literal, std::string(1, format[++i])});
                break;
            case '\'':
            case '"': {
                size_t end = format.find(c, i + 1);
                // An unclosed quote runs to the end of the pattern.
                if (end == std::string_view::npos) end = format.size();
                tokens.push_back({Token::Literal, std::string(format.substr(i + 1, end - i - 1))});
                i = end;
                break;
            }
            default:
                tokens.push_back({Token::Literal, std::string(1, c)});
        }
    }
    return tokens;
}

// Makes two passes over the tokens: one measures the pattern, one writes. For 1234.5 under
// "#,##0.##" the first finds four whole and two fraction places with grouping, and the second
// writes "1,234.5".
std::string FormatCustom(const FormatArg& value, std::string_view format) {
    std::vector<Token> tokens = Tokenize(format);

    // The shape of the pattern, counted in digit placeholders.
    int digitCount = 0, decimalPos = -1, firstZero = -1, lastZero = 0;
    int commaAfter = -1;  // placeholders before the last comma of the integer part
    bool grouping = false;
    for (const Token& t : tokens) {
        if (t.kind == Token::Digit || t.kind == Token::Zero) {
            if (t.kind == Token::Zero) {
                if (firstZero < 0) firstZero = digitCount;
                lastZero = digitCount + 1;
            }
            ++digitCount;
            // Set only once a placeholder follows the comma, so the trailing comma in "0," has no
            // effect.
            if (commaAfter >= 0 && decimalPos < 0) grouping = true;  // a comma between placeholders
        } else if (t.kind == Token::Point && decimalPos < 0) {
            decimalPos = digitCount;
        } else if (t.kind == Token::Comma && decimalPos < 0 && digitCount > 0) {
            commaAfter = digitCount;
        }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    int decimals = digitCount - decimalPos;
    // Whole places from the first '0' up to the point must be filled. "#.##" has none, so 0.5
    // prints as ".5".
    size_t minWhole =
        firstZero >= 0 && firstZero < decimalPos ? static_cast<size_t>(decimalPos - firstZero) : 0;
    // Fraction places up to the last '0' survive the trimming below: "0.0#" keeps at least one.
    size_t minFraction = lastZero > decimalPos ? static_cast<size_t>(lastZero - decimalPos) : 0;

    Fixed f =
        std::holds_alternative<long long>(value)
            ? FixedOf(value, decimals)
            : FixedOfShortened(*AsDouble(value), std::holds_alternative<float>(value) ? 7 : 15, decimals);
    std::string sign = Sign(f);
    while (f.fraction.size() > minFraction && f.fraction.back() == '0') f.fraction.pop_back();
    std::string whole = f.whole;
    if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');

    // Integer placeholder k shows whole digit (whole.size() - decimalPos + k); surplus leading digits
    // all come out at the first placeholder.
    std::string out;
    long long next = 0;  // next whole digit to write
    // Positive when the number has more digits than the pattern: 1234 under "00" gives 2, so "12"
    // comes out ahead of the first placeholder. Negative when it has fewer: 5 under "##0" gives
    // -2, and the first two placeholders write nothing.
    long long surplus = static_cast<long long>(whole.size()) - decimalPos;
    int wholeSeen = 0;
    size_t fractionSeen = 0;
    bool inFraction = false;
    auto writeWholeDigit = [&] {
        out += whole[static_cast<size_t>(next)];
        long long left = static_cast<long long>(whole.size()) - 1 - next;
        if (grouping && left > 0 && left % 3 == 0) out += ',';
        ++next;
    };
    for (const Token& t : tokens) {
        bool placeholder = t.kind == Token::Digit || t.kind == Token::Zero;
        // The point flushes too, so ".00" shows 12.5 as "12.50" without any whole placeholder.
        if (!inFraction && (placeholder || t.kind == Token::Point))
            while (next < surplus) writeWholeDigit();
        if (placeholder && !inFraction) {
            if (surplus + wholeSeen >= 0) writeWholeDigit();
            ++wholeSeen;
        } else if (placeholder) {
            if (fractionSeen < f.fraction.size()) out += f.fraction[fractionSeen];
            ++fractionSeen;
        } else if (t.kind == Token::Point && !inFraction) {
            inFraction = true;
            // Trimming may have emptied the fraction: 3 under "0.##" is "3", with no stray point.
            if (!f.fraction.empty()) out += '.';
        } else if (t.kind == Token::Literal) {
            out += t.text;
        }
    }
    // The sign precedes literals as well: -5 under "$0" gives "-$5".
    return sign + out;
}

// ---- standard formats ----

struct Standard {
    char letter;
    int precision;  // -1 when not given
};

std::optional<Standard> ParseStandard(std::string_view spec) {
    // One letter and at most two digits. A longer spec such as "F100" is read as a custom pattern
    // instead.
    if (spec.empty() || spec.size() > 3) return std::nullopt;
    char letter = spec[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
    int precision = spec.size() > 1 ? 0 : -1;
    for (char c : spec.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        precision = precision * 10 + (c - '0');
    }
    return Standard{letter, precision};
}

std::optional<std::string> FormatStandard(const FormatArg& value, Standard s) {
    std::optional<double> real = AsDouble(value);
    bool isFloat = std::holds_alternative<float>(value);
    switch (s.letter) {
        case 'D':
        case 'd': {
            if (real) return std::nullopt;
            Fixed f = FixedOf(value, 0);
            std::string digits = f.whole.empty() ? "0" : f.whole;
            // Cast to size_t, a missing precision of -1 becomes huge; the second test keeps it
            // from padding. The sign is not counted, so -7 under D2 is "-07".
            if (digits.size() < static_cast<size_t>(s.precision) && s.precision > 0)
                digits.insert(0, static_cast<size_t>(s.precision) - digits.size(), '0');
            return Sign(f) + digits;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return FixedText(FixedOf(value, s.precision < 0 ? 2 : s.precision),
                             s.letter == 'N' || s.letter == 'n');
        case 'G':
        case 'g': {
            // Keeps every digit of a large integer, which a double could not hold beyond 2^53.
            if (!real && s.precision <= 0) return FixedText(FixedOf(value, 0), false);
            int precision = s.precision > 0 ? s.precision : (isFloat ? 7 : 15);
            std::string text =
                GeneralText(real ? *real : static_cast<double>(std::get<long long>(value)), precision);
            if (s.letter == 'g') {
                size_t e = text.find('E');
                if (e != std::string::npos) text[e] = 'e';
            }
            return text;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string GeneralText(double value, int precision) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (value == 0) return "0";
    // The exponent is taken after rounding: 9999999.6 at seven digits becomes 1 × 10^7 and so
    // takes the exponent form, "1E+07". `precision` must be at least 1.
    auto [digits, exponent] = SignificantOf(std::fabs(value), precision);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (exponent >= precision || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += '.' + digits.substr(1);
        int magnitude = exponent < 0 ? -exponent : exponent;
        out += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent >= 0) {
        auto wholeCount = static_cast<size_t>(exponent) + 1;
        // Puts back zeros stripped above: 1200 was reduced to "12" and needs four whole digits.
        if (digits.size() < wholeCount) digits.append(wholeCount - digits.size(), '0');
        out += digits.substr(0, wholeCount);
        if (digits.size() > wholeCount) out += '.' + digits.substr(wholeCount);
    } else {
        // 0.05 has exponent -2, hence one zero between the point and the 5.
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

std::optional<std::string> FormatNumber(const FormatArg& value, std::string_view spec) {
    // Strings ignore the spec. They and the non-finite values must leave first, as the digit code
    // below can handle neither.
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    std::optional<double> real = AsDouble(value);
    if (real && !std::isfinite(*real)) return NonFiniteText(*real);
    if (spec.empty()) return FormatStandard(value, {'G', -1});
    if (std::optional<Standard> standard = ParseStandard(spec)) return FormatStandard(value, *standard);
    return FormatCustom(value, spec);
}

}  // namespace engine::text
