// trio-server: hosts every stand-in on its configured ports, so several app windows can share them.
//   trio-server [--settings FILE] [--data-dir DIR] [--assets DIR]
// Prints one "name url" line per stand-in once all listen, then serves until SIGINT or SIGTERM.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/data/settings.h"
#include "services/common/standin_host.h"

namespace {

const char* const kUsage = "usage: trio-server [--settings FILE] [--data-dir DIR] [--assets DIR]\n";

std::filesystem::path DefaultDataDir() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::filesystem::path(data) / "puzzle-trio-server";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "puzzle-trio-server";
}

std::filesystem::path DefaultAssetsDir() {
#ifdef TRIO_ASSETS_DIR
    if (std::filesystem::is_directory(TRIO_ASSETS_DIR)) return TRIO_ASSETS_DIR;
#endif
    return "assets";
}

int Fail(const std::string& message) {
    std::cerr << "trio-server: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string settingsFile, dataDir, assetsDir;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << kUsage;
            return 0;
        }
        std::string* target = args[i] == "--settings" ? &settingsFile
                              : args[i] == "--data-dir" ? &dataDir
                              : args[i] == "--assets"   ? &assetsDir
                                                        : nullptr;
        if (!target) return Fail("unknown option '" + args[i] + "'\n" + kUsage);
        if (i + 1 >= args.size() || args[i + 1].empty()) return Fail(args[i] + " needs a value");
        *target = args[++i];
    }

    // Blocked before any thread starts, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (!settingsFile.empty()) {
        if (!std::filesystem::is_regular_file(settingsFile)) return Fail("no settings file " + settingsFile);
        engine::Settings::SetPath(settingsFile);
    }
    // A server that would start on defaults it was not meant to have does not start.
    if (std::string problem = engine::Settings::Problem(); !problem.empty()) return Fail("settings not read: " + problem);
    std::string error;
    services::StandInHost host;
    if (!host.Start(services::Settings(engine::Settings::Root()), services::StandInHost::Mode::Server,
                    dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir),
                    assetsDir.empty() ? DefaultAssetsDir() : std::filesystem::path(assetsDir), error))
        return Fail(error);
    for (const auto& [name, url] : host.Running()) std::cout << name << " " << url << "\n";
    std::cout.flush();

    int received = 0;
    sigwait(&stopSignals, &received);
    host.Stop();
    return 0;
}
