/*
 * Looks settings up by dotted path in a JSON tree and copies usable values into the caller's
 * variables. The readers go through Section, which answers a missing path with an empty object, so
 * an absent section and an absent key both leave the default alone.
 */
#include "services/common/settings.h"

#include "engine/core/log.h"

namespace services {

// "standins.backend" first finds "standins", then "backend" inside it; an empty path gives the
// root. The reference points into this object's tree or to the static empty object, so it must not
// outlive the Settings.
const nlohmann::json& Settings::Section(std::string_view path) const {
    static const nlohmann::json kEmpty = nlohmann::json::object();
    const nlohmann::json* at = &root_;
    while (!path.empty()) {
        size_t dot = path.find('.');
        auto it = at->find(std::string(path.substr(0, dot)));
        if (it == at->end() || !it->is_object()) return kEmpty;
        at = &*it;
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return *at;
}

std::string Settings::Endpoint(std::string_view service) const {
    std::string url;
    Read("endpoints", std::string(service).c_str(), url);
    return url;
}

namespace {
std::string Name(std::string_view section, const char* key) {
    return section.empty() ? std::string(key) : std::string(section) + "." + key;
}
}  // namespace

void Settings::Read(std::string_view section, const char* key, std::string& out) const {
    const nlohmann::json& s = Section(section);
    auto it = s.find(key);
    if (it == s.end()) return;
    if (!it->is_string()) return engine::Debug::LogWarning("setting '" + Name(section, key) + "' is not a text, default used");
    out = it->get<std::string>();
}

void Settings::Read(std::string_view section, const char* key, int& out, int min, int max) const {
    const nlohmann::json& s = Section(section);
    auto it = s.find(key);
    if (it == s.end()) return;
    // The type is tested first because get would throw on a text. Comparing as 64-bit keeps
    // 3000000000 from wrapping to a negative int before the range check.
    if (!it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > max)
        return engine::Debug::LogWarning("setting '" + Name(section, key) + "' is not a whole number from " +
                                         std::to_string(min) + " to " + std::to_string(max) + ", default used");
    out = it->get<int>();
}

void Settings::Read(std::string_view section, const char* key, std::chrono::milliseconds& out, int minMs, int maxMs) const {
    // The caller's default goes in as the starting value and comes back unchanged when the setting
    // is unusable; it is not checked against the range itself.
    int ms = static_cast<int>(out.count());
    Read(section, key, ms, minMs, maxMs);
    out = std::chrono::milliseconds(ms);
}

}  // namespace services
