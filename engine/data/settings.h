// Deployment settings (links, endpoints, ids): one JSON object in the user's config folder,
// $XDG_CONFIG_HOME/puzzle-trio/settings.json (~/.config/puzzle-trio/settings.json without it), read
// on first use. Every caller passes the default it runs with:
//
//   std::string url = Settings::GetString("community_url", "https://puzzle-trio.example/community");
//
// A missing file gives every default. A file that does not parse, or a value of another type, is
// logged once and read as the default; the app never stops over its settings.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/resources.h"

namespace engine {

class Settings {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    // Reads this file from now on (an empty path: no file, every default). The file is read again on
    // the next use.
    static void SetPath(std::filesystem::path file);
    // The default location in the user's config folder.
    static std::filesystem::path DefaultPath();
    // The whole object, for services that keep their settings in sections of their own.
    static const Json& Root();
    // Why the file was not read (it does not parse, or is no object); empty when it was, or is missing.
    static std::string Problem();
};

}  // namespace engine
