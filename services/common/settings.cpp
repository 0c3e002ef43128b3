#include "services/common/settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace services {

std::filesystem::path Settings::DefaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".config";
    }
    return base / "puzzle-trio" / "settings.json";
}

std::optional<Settings> Settings::Load(const std::filesystem::path& path, bool mustExist, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (!mustExist) return Settings();
        error = "no settings file " + path.string();
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the settings file " + path.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        nlohmann::json root = nlohmann::json::parse(text.str());
        if (!root.is_object()) {
            error = "the settings file " + path.string() + " is not a JSON object";
            return std::nullopt;
        }
        return Settings(std::move(root));
    } catch (const nlohmann::json::parse_error& e) {
        error = "the settings file " + path.string() + " is not valid JSON (byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    }
}

const nlohmann::json& Settings::Section(std::string_view path) const {
    static const nlohmann::json kEmpty = nlohmann::json::object();
    const nlohmann::json* at = &root_;
    while (!path.empty()) {
        size_t dot = path.find('.');
        std::string name(path.substr(0, dot));
        auto it = at->find(name);
        if (it == at->end() || !it->is_object()) return kEmpty;
        at = &*it;
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return *at;
}

std::string Settings::Endpoint(std::string_view service) const {
    const nlohmann::json& endpoints = Section("endpoints");
    auto it = endpoints.find(std::string(service));
    return it != endpoints.end() && it->is_string() ? it->get<std::string>() : std::string();
}

namespace {
std::string Name(std::string_view section, const char* key) {
    return section.empty() ? std::string(key) : std::string(section) + "." + key;
}
}  // namespace

bool Settings::Read(std::string_view section, const char* key, std::string& out, std::string& error) const {
    const nlohmann::json& s = Section(section);
    auto it = s.find(key);
    if (it == s.end()) return true;
    if (!it->is_string()) {
        error = "the setting " + Name(section, key) + " must be a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool Settings::Read(std::string_view section, const char* key, int& out, int min, int max, std::string& error) const {
    const nlohmann::json& s = Section(section);
    auto it = s.find(key);
    if (it == s.end()) return true;
    if (!it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > max) {
        error = "the setting " + Name(section, key) + " must be a whole number from " + std::to_string(min) + " to " +
                std::to_string(max);
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace services
