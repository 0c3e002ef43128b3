// The command line of `trio`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string dataDir;     // empty: the default data folder
    std::string assetsDir;   // empty: the build's asset folder, else ./assets
    bool headless = false;
    std::optional<long> frames;  // run this many frames, then quit
    std::string screenshot;  // PNG of the last frame
    std::string lang;        // system language code, "ru", "zh_CN", ...
    std::optional<unsigned> seed;
    std::string scene;       // empty: the first scene of the build
    std::string settings;    // empty: the settings file in the XDG config folder
    bool noAds = false;      // the desktop ad layer has no ads (the "no video" paths)
    std::string renderer;    // "auto", "gpu" or "software"; empty: the setting, else auto
    bool help = false;
};

// Parses argv[1..]; false with the reason in `error` for an unknown option or a bad value.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
extern const char* const kUsage;

}  // namespace app
