// Dialogs room: the game-over continue dialog (Finish) and the result dialogs of games 1 and 2
// (G1UIManager, G2UIManager), with the link to the app's store page they offer.
//
// The app's page in the app store. The link is a setting: a format whose "{0}" takes the package id,
// URL-encoded; it must be an https link, and it is opened through the desktop without a shell.
#pragma once

#include <string>

namespace StorePage {

inline constexpr const char* kDefaultLinkFormat = "https://play.google.com/store/apps/details?id={0}";

// Replaces the link format; false (and the format kept) unless it is an https link with "{0}".
bool SetLinkFormat(const std::string& format);
const std::string& LinkFormat();
// The store page of the running app.
std::string Link();
bool Open();

// Percent-encodes everything but unreserved characters.
std::string UrlEncode(const std::string& text);

}  // namespace StorePage
