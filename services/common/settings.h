// The services' part of the settings file (engine/data/settings.h): where the services are, their ids,
// the stand-ins' ports and secrets, each service in a section of its own:
//
//   {"endpoints": {"backend": "https://...", "operators": "https://..."},
//    "backend":   {"titleId": "9C1E7", "timeoutMs": 10000},
//    "standins":  {"host": "127.0.0.1", "titleSecret": "...", "backend": {"port": 8701}}}
//
// A service whose endpoint is empty or absent is served by its stand-in. Every value has a default; a
// value of the wrong type or out of range is logged and read as its default.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <mutex>

#include <string>
#include <string_view>

namespace services {

class Settings {
public:
    Settings() = default;
    explicit Settings(nlohmann::json root) : root_(root.is_object() ? std::move(root) : nlohmann::json::object()) {}

    // The object at a dotted path ("standins.backend"); an empty object when absent or not an object.
    const nlohmann::json& Section(std::string_view path) const;
    // The URL set for a service under "endpoints"; empty: start its stand-in.
    std::string Endpoint(std::string_view service) const;

    // `section`.`key` (a dotted section path) into `out`, which keeps its default when the setting is
    // absent or unusable.
    void Read(std::string_view section, const char* key, std::string& out) const;
    void Read(std::string_view section, const char* key, int& out, int min, int max) const;
    // A duration given in whole milliseconds (a setting "timeoutMs").
    void Read(std::string_view section, const char* key, std::chrono::milliseconds& out, int minMs, int maxMs) const;

private:
    nlohmann::json root_ = nlohmann::json::object();
};

// The one client of a kind that the game's components use: installed by the app (or a test), empty before.
template <class T>
class Slot {
public:
    std::shared_ptr<T> Get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void Set(std::shared_ptr<T> value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};

}  // namespace services
