// monkey: one random run over the whole app, printing its report.
//
//   monkey [--seed N] [--frames N] [--seconds S] [--data-dir DIR] [--trace] [--script FILE] [--home-only]
//
// --script plays the action lines of FILE instead of random ones (a fault's last actions, as the
// report prints them: a leading frame stamp "f123" is skipped, and so are "#" comments).
// Some starts open another scene of the build (--home-only: none). --seconds ends the run after that
// much wall time even before its frames are played; --trace prints
// every action as it begins, with its frame and the screen it was chosen on, and the app's log. The exit code
// is 0 for a clean run and 2 when it saw faults.
#include <cctype>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/monkey/Monkey.h"

namespace {

constexpr const char* kUsage =
    "usage: monkey [--seed N] [--frames N] [--seconds S] [--data-dir DIR] [--trace] [--script FILE] [--home-only]\n";

// The file's action lines without their frame stamps.
bool ReadScript(const std::string& path, std::string& out) {
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find_first_not_of(" \t");
        if (at != std::string::npos && line[at] == 'f' && at + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[at + 1])))
            at = line.find(' ', at);
        if (at != std::string::npos) out += line.substr(at) + "\n";
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    monkey::Options options;
    options.frames = 20000;
    options.otherScenes = true;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--trace") {
            options.trace = stdout;
            continue;
        }
        if (arg == "--home-only") {
            options.otherScenes = false;
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << kUsage;
            return 1;
        }
        const std::string value = argv[++i];
        try {
            if (arg == "--seed") options.seed = static_cast<uint32_t>(std::stoul(value));
            else if (arg == "--frames") options.frames = std::stol(value);
            else if (arg == "--seconds") options.wallSeconds = std::stod(value);
            else if (arg == "--data-dir") options.dataDir = value;
            else if (arg == "--script") script = value;
            else throw std::invalid_argument(arg);
        } catch (const std::exception&) {
            std::cerr << "monkey: bad option " << arg << " " << value << "\n" << kUsage;
            return 1;
        }
    }
    std::string lines;
    if (!script.empty() && !ReadScript(script, lines)) {
        std::cerr << "monkey: cannot read " << script << "\n";
        return 1;
    }
    monkey::Report report = script.empty() ? monkey::Monkey(options).RunRandom() : monkey::Monkey(options).RunScript(lines);
    std::cout << report.Text() << std::flush;
    return report.clean() ? 0 : 2;
}
