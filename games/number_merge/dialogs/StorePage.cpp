/*
 * Builds the link to the app's store page from a replaceable format and the percent-encoded
 * package id, then hands it to the platform.
 */
#include "games/number_merge/dialogs/StorePage.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/text/format.h"

namespace StorePage {
namespace {
// Built on the first call, so it is ready even for a static initializer elsewhere.
std::string& Format() {
    static std::string format = kDefaultLinkFormat;
    return format;
}
}  // namespace

bool SetLinkFormat(const std::string& format) {
    if (format.rfind("https://", 0) != 0 || format.find("{0}") == std::string::npos) {
        engine::Debug::LogWarning("store page: the link format must be an https link with {0}; kept the old one");
        return false;
    }
    Format() = format;
    return true;
}

const std::string& LinkFormat() { return Format(); }

std::string UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, since std::isalnum is undefined for negative values.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // One byte becomes three characters: a space, 0x20, gives %20 from nibbles 2 and 0.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Link() { return engine::Format(Format(), UrlEncode(engine::Application::identifier())); }

bool Open() { return engine::Application::OpenURL(Link()); }

}  // namespace StorePage
