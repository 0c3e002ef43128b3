#include "foundation/links/OutsideLinks.h"

#include <cstdio>

#include "engine/data/settings.h"
#include "engine/device/application.h"

namespace {

std::string UrlEncode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

namespace OutsideLinks {

std::string StorePage() {
    std::string base = engine::Settings::GetString("store_page_url", "https://play.google.com/store/apps/details");
    char joiner = base.find('?') == std::string::npos ? '?' : '&';
    return base + joiner + "id=" + UrlEncode(engine::Application::identifier());
}

std::string Community() {
    return engine::Settings::GetString("community_url", "https://puzzle-trio.example/community");
}

std::string Social() { return engine::Settings::GetString("social_url", "https://puzzle-trio.example/news"); }

}  // namespace OutsideLinks
