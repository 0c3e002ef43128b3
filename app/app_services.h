// The app's outside services: reads the settings file, starts on loopback the stand-ins whose real
// endpoints it does not name (their files in the data folder), and installs the backend client.
#pragma once

#include <filesystem>
#include <string>

#include "services/common/standin_host.h"

namespace app {

class AppServices {
public:
    ~AppServices();
    // `settingsFile` empty: the default file, which may be missing. false with the reason otherwise.
    bool Start(const std::string& settingsFile, const std::filesystem::path& assetsDir, std::string& error);
    void Stop();

private:
    services::StandInHost host_;
};

}  // namespace app
