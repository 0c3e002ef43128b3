// Percent-encoding for URL query values and path pieces.
#pragma once

#include <string>
#include <string_view>

namespace services {

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
std::string UrlEncode(std::string_view text);

}  // namespace services
