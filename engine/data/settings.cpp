/*
 * Reads one JSON object from disk on first use and answers lookups from the cached copy. Values
 * does the lazy load for GetString, Root and Problem; SetPath only drops the cache, so whichever
 * of them runs next reads the new file. Without a usable file the cache is an empty object, which
 * makes every lookup give its default.
 */
#include "engine/data/settings.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>

#include "engine/core/log.h"
#include "engine/data/resources.h"

namespace engine {
namespace {

struct State {
    std::optional<std::filesystem::path> path;  // unset: the default location
    std::optional<Json> values;                 // read on first use
    // Keys already warned about, so a wrong type is logged once per key until SetPath.
    std::set<std::string, std::less<>> reported;
    std::string problem;
};

State& state() {
    static State s;
    return s;
}

Json Read(const std::filesystem::path& file, std::string& problem) {
    std::error_code error;
    // No file is a normal case: problem stays empty and nothing is logged.
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) return Json::object();
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string parseError;
    auto json = Resources::ParseJson(text, file.string(), parseError);
    if (!json || !json->is_object()) {
        // Text such as "[1, 2]" parses but is no object, so there is no parse error to pass on.
        problem = json ? file.string() + ": not an object" : parseError;
        Debug::LogWarning("settings not read, defaults used: " + problem);
        return Json::object();
    }
    return *json;
}

const Json& Values() {
    State& s = state();
    if (!s.values) s.values = Read(s.path ? *s.path : Settings::DefaultPath(), s.problem);
    return *s.values;
}

}  // namespace

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    const Json& values = Values();
    auto it = values.find(key);
    if (it == values.end()) return std::string(defaultValue);
    if (it->is_string()) return it->get<std::string>();
    if (state().reported.insert(std::string(key)).second)
        Debug::LogWarning("setting '" + std::string(key) + "' is not a text, default used");
    return std::string(defaultValue);
}

void Settings::SetPath(std::filesystem::path file) {
    State& s = state();
    s.path = std::move(file);
    s.values.reset();
    s.reported.clear();
    s.problem.clear();
}

// The reference is good until the next SetPath, which destroys the cached object.
const Json& Settings::Root() { return Values(); }

std::string Settings::Problem() {
    // Forces the read first, since only reading fills problem.
    Values();
    return state().problem;
}

std::filesystem::path Settings::DefaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored and HOME is tried instead; with neither, the empty
    // path makes Read return an empty object.
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "puzzle-trio" / "settings.json";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return std::filesystem::path(home) / ".config" / "puzzle-trio" / "settings.json";
}

}  // namespace engine
