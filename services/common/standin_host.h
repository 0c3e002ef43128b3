// Starts the stand-ins of services/standin_list.cpp: the app's embedded start and trio-server share it.
//
//   services::StandInHost host;
//   host.Start(settings, StandInHost::Mode::Embedded, dataDir, assetsDir, error);
//   backend::Endpoints e{.url = host.Url("backend"), ...};
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/common/settings.h"
#include "services/common/standin.h"

namespace services {

using StandInFactory = std::unique_ptr<StandIn> (*)(const StandInContext& context, std::string& error);

struct StandInEntry {
    const char* name;  // the service's name in "endpoints" and "standins"
    int serverPort;    // trio-server's port when "standins.<name>.port" is not set
    StandInFactory make;
};

// Every stand-in, in start order: one may use the addresses of those before it.
const std::vector<StandInEntry>& StandInList();

class StandInHost {
public:
    enum class Mode {
        Embedded,  // the app: each stand-in whose endpoint is not set, on a free loopback port by default
        Server,    // trio-server: every stand-in, on its configured or default port
    };

    ~StandInHost();
    // false with the reason (and nothing left running) when a stand-in cannot start.
    bool Start(const Settings& settings, Mode mode, const std::filesystem::path& dataDir,
               const std::filesystem::path& assetsDir, std::string& error);
    // Stops in reverse order.
    void Stop();

    // The settings' endpoint for the service, else its running stand-in's address, else "".
    std::string Url(std::string_view service) const;
    // The stand-ins running, with their addresses, in start order.
    std::vector<std::pair<std::string, std::string>> Running() const;
    // The running stand-in of the service, or nullptr.
    StandIn* Find(std::string_view service) const;

private:
    Settings settings_;
    std::vector<std::pair<std::string, std::unique_ptr<StandIn>>> running_;
};

}  // namespace services
