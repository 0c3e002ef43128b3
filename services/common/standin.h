// A local stand-in for an outside service: a server on a loopback port that speaks the service's
// protocol, so the app runs offline and the tests reach a real server. trio-server and the app's
// embedded start both make them through the list in services/common/standin_list.cpp.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "services/common/settings.h"

namespace services {

class StandIn {
public:
    virtual ~StandIn() = default;
    // Serves until Stop (or destruction). Safe to call twice.
    virtual void Stop() = 0;
    // "http://host:port" of the running server.
    virtual std::string Url() const = 0;
    // Values the stand-ins started after it may use (a password or certificate it made), by name.
    virtual void Share(std::map<std::string, std::string>& /*values*/) const {}
};

// What a stand-in is made from.
struct StandInContext {
    const Settings& settings;
    std::filesystem::path dataDir;  // its files (databases) live here
    std::filesystem::path assetsDir;  // the app's assets (seed files)
    std::string host;               // the address it listens on
    int port = 0;                   // 0: any free port
    std::string titleSecret;        // shared by the backend and the operators' trusted server
    std::map<std::string, std::string> urls;  // services already reachable, by name
    std::map<std::string, std::string> values;  // what the stand-ins started before it shared
};

}  // namespace services
