// Number text behind the composite formatter: the standard formats D, F, N, G and custom digit
// patterns ("0.##", "#,##0"), invariant culture. Rounding is half away from zero: F and N on the
// exact binary value, custom patterns on the value's 15 significant digits (7 for a float).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text/format.h"

namespace engine::text {

// The text of a number argument under the format string after the colon, `spec` (empty: the default
// text); nullopt when that format does not apply to the argument ("D" of a double, an unknown letter).
std::optional<std::string> FormatNumber(const FormatArg& value, std::string_view spec);

// "G"-style text: `precision` significant digits, trailing zeros dropped, exponent form from
// 10^precision on and below 10^-4.
std::string GeneralText(double value, int precision);

}  // namespace engine::text
