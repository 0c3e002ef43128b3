// The settings file shared by the app and trio-server: where the services are, their ids, the stand-ins'
// ports and secrets. One JSON object, a section per service:
//
//   {"endpoints": {"backend": "https://...", "operators": "https://..."},
//    "backend":   {"titleId": "5F2D1", "timeoutMs": 10000},
//    "standins":  {"host": "127.0.0.1", "titleSecret": "...", "backend": {"port": 8701}}}
//
// A service whose endpoint is empty or absent is served by its stand-in. Every value has a default, so
// no file at the default path is no error.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace services {

class Settings {
public:
    Settings() = default;
    explicit Settings(nlohmann::json root) : root_(std::move(root)) {}

    // $XDG_CONFIG_HOME/puzzle-trio/settings.json, or ~/.config/puzzle-trio/settings.json.
    static std::filesystem::path DefaultPath();
    // Reads the file; a missing file gives the defaults unless `mustExist`. nullopt with the reason for
    // an unreadable file, malformed JSON or a root that is not an object.
    static std::optional<Settings> Load(const std::filesystem::path& path, bool mustExist, std::string& error);

    // The object at a dotted path ("standins.backend"); an empty object when absent or not an object.
    const nlohmann::json& Section(std::string_view path) const;
    // The URL set for a service under "endpoints"; empty: start its stand-in.
    std::string Endpoint(std::string_view service) const;

    // Typed reads of `section`.`key` (a dotted section path). Absent: `out` keeps its default. Present
    // with the wrong type or out of range: false, with the setting's name in `error`.
    bool Read(std::string_view section, const char* key, std::string& out, std::string& error) const;
    bool Read(std::string_view section, const char* key, int& out, int min, int max, std::string& error) const;

    const nlohmann::json& root() const { return root_; }

private:
    nlohmann::json root_ = nlohmann::json::object();
};

}  // namespace services
