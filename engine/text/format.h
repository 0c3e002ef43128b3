// The composite formatter of the game's format strings, with .NET-style numeric formats:
//   Format("{0}/{1}", 3, 300) -> "3/300";  "{0:D2}" -> "07";  "{0:f2}" -> "1.50";
//   "{0:0.##}" -> "1.5";  "{0:0,00}" -> "1,234";  "{0:N0}" -> "1,234";  "{0,5}" pads left.
// And single-precision number text ("G7"-like: at most 7 significant digits, exponent from 1e7 on,
// as a float prints in the backend's number texts) and dates.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/time.h"

namespace engine {

// A float keeps its own alternative so that "{0}" prints it as a float does (7 significant digits).
using FormatArg = std::variant<long long, double, std::string, float>;

// Unknown or malformed placeholders are copied as they stand (the caller's text is never dropped).
std::string FormatArgs(std::string_view format, const std::vector<FormatArg>& args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    auto toArg = [](const auto& a) -> FormatArg {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, bool>) return std::string(a ? "True" : "False");
        else if constexpr (std::is_integral_v<T>) return static_cast<long long>(a);
        else if constexpr (std::is_same_v<T, float>) return a;
        else if constexpr (std::is_floating_point_v<T>) return static_cast<double>(a);
        else return std::string(a);
    };
    return FormatArgs(format, {toArg(args)...});
}

// Text of a float as the runtime prints one: up to 7 significant digits, "1E+07" from 10,000,000 on.
std::string FloatToString(float value);
// Text of a double: up to 15 significant digits, shortest round-trip style.
std::string DoubleToString(double value);

// "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss".
std::string FormatDate(const DateTime& date);
std::string FormatDateTime(const DateTime& date);
// Splits at "-" into three numbers; false when it does not parse into a real date.
bool ParseDate(std::string_view text, DateTime& out);
// Number parsing that fails instead of throwing; the whole text must be the number.
bool TryParseInt(std::string_view text, int& out);
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
// Splits on a single character, keeping empty fields.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace engine
