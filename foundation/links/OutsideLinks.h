// Links room: the app's outside links.
//
// Each address is a deployment setting with an https default; links open in the desktop browser
// without a shell (Application::OpenURL).
//
//   settings.json: {"store_page_url": "https://play.google.com/store/apps/details",
//                   "community_url": "...", "social_url": "..."}
#pragma once

#include <string>

namespace OutsideLinks {

// The app's page in the app store: the app-details address with the query key "id" set to the
// package id (URL-encoded).
std::string StorePage();
// The invite link of the players' community chat.
std::string Community();
// The makers' social-media page.
std::string Social();

}  // namespace OutsideLinks
