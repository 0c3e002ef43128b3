// The app's outside services: from the settings file (engine/data/settings.h), starts on loopback
// the stand-ins whose real endpoints it does not name (their files in the data folder), and installs
// the clients of the backend, the social sign-in and the Web3 backend, the desktop sign-in layer and
// the wallet link's settings.
#pragma once

#include <filesystem>
#include <string>

#include "services/common/standin_host.h"

namespace app {

class AppServices {
public:
    ~AppServices();
    // false with the reason when a stand-in cannot start.
    bool Start(const std::filesystem::path& assetsDir, std::string& error);
    void Stop();

private:
    // The Web3 client, the bridge's address and, beside the embedded bridge, the test wallet's key.
    void InstallWalletLink(const services::Settings& settings, const std::filesystem::path& data);
    services::StandInHost host_;
};

}  // namespace app
