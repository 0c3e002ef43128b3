// Percent-encoding of URL parts: every byte but the unreserved characters (letters, digits, "-._~")
// becomes %XX, so the text can never add a path, a query or a host to the link it goes into.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string UrlEncode(std::string_view text);
// nullopt for a "%" without two hex digits after it.
std::optional<std::string> UrlDecode(std::string_view text);

}  // namespace engine
