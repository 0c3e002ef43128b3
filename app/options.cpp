/*
 * Turns the command line into an Options, going through the arguments from left to right. Flags
 * are stored at once; other names must be in a fixed list, take the next argument as their value
 * and are then told apart by name. The first bad argument ends the parse, leaving in `out` what
 * was stored before it. A repeated option overwrites its earlier value.
 */
#include "app/options.h"

#include <charconv>

namespace app {

const char* const kUsage =
    "usage: trio [--headless] [--frames N] [--screenshot PATH] [--scene NAME] [--lang CODE]\n"
    "            [--seed N] [--data-dir DIR] [--assets DIR] [--settings FILE] [--no-ads]\n"
    "            [--renderer auto|gpu|software]\n";

namespace {

// Succeeds only when the whole text is one number in T's range. from_chars skips no leading spaces
// and takes no plus sign, and the end check refuses leftovers: "12x" stops at the x and fails. An
// unsigned T refuses a minus sign too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            out.headless = true;
            continue;
        }
        if (arg == "--no-ads") {
            out.noAds = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so "--help --bogus" still fails on the second argument.
            out.help = true;
            continue;
        }
        // A name added here also needs its own branch below, because the last else treats whatever
        // remains as --seed.
        static const char* const kWithValue[] = {"--data-dir", "--frames", "--screenshot", "--lang",
                                                 "--seed",     "--scene",  "--assets", "--renderer",
                                                 "--settings"};
        bool known = false;
        for (const char* name : kWithValue) known = known || arg == name;
        if (!known) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        // An empty value counts as missing, but one that looks like an option is taken as it is:
        // "--scene --headless" asks for a scene named "--headless".
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--data-dir") {
            out.dataDir = value;
        } else if (arg == "--assets") {
            out.assetsDir = value;
        } else if (arg == "--screenshot") {
            out.screenshot = value;
        } else if (arg == "--lang") {
            out.lang = value;
        } else if (arg == "--settings") {
            out.settings = value;
        } else if (arg == "--scene") {
            out.scene = value;
        } else if (arg == "--renderer") {
            if (value != "auto" && value != "gpu" && value != "software") {
                error = "--renderer needs auto, gpu or software, not '" + value + "'";
                return false;
            }
            out.renderer = value;
        } else if (arg == "--frames") {
            long n = 0;
            if (!ParseNumber(value, n) || n < 1) {
                error = "--frames needs a whole number of at least 1, not '" + value + "'";
                return false;
            }
            out.frames = n;
        } else {
            unsigned n = 0;
            if (!ParseNumber(value, n)) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + value + "'";
                return false;
            }
            out.seed = n;
        }
    }
    return true;
}

}  // namespace app
