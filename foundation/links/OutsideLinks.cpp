/*
 * Supplies the app's outside addresses from settings with built-in defaults; only the store page
 * has the package id appended.
 */
#include "foundation/links/OutsideLinks.h"

#include "engine/data/settings.h"
#include "engine/device/application.h"
#include "engine/text/url_encode.h"

namespace OutsideLinks {

std::string StorePage() {
    std::string base = engine::Settings::GetString("store_page_url", "https://play.google.com/store/apps/details");
    // A base that already has a query is extended with '&', so "page?hl=en" becomes
    // "page?hl=en&id=...".
    char joiner = base.find('?') == std::string::npos ? '?' : '&';
    return base + joiner + "id=" + engine::UrlEncode(engine::Application::identifier());
}

std::string Community() {
    return engine::Settings::GetString("community_url", "https://puzzle-trio.example/community");
}

std::string Social() { return engine::Settings::GetString("social_url", "https://puzzle-trio.example/news"); }

}  // namespace OutsideLinks
