// monkey: one random run over the whole app, printing its report.
//
//   monkey [--seed N] [--frames N] [--seconds S] [--data-dir DIR] [--trace]
//
// --seconds ends the run after that much wall time even before its frames are played; --trace prints
// every action as it begins, with its frame and the screen it was chosen on, and the app's log. The exit code
// is 0 for a clean run and 2 when it saw faults.
#include <iostream>
#include <string>

#include "tools/monkey/Monkey.h"

namespace {

constexpr const char* kUsage = "usage: monkey [--seed N] [--frames N] [--seconds S] [--data-dir DIR] [--trace]\n";

}  // namespace

int main(int argc, char** argv) {
    monkey::Options options;
    options.frames = 20000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--trace") {
            options.trace = stdout;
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
            else throw std::invalid_argument(arg);
        } catch (const std::exception&) {
            std::cerr << "monkey: bad option " << arg << " " << value << "\n" << kUsage;
            return 1;
        }
    }
    monkey::Report report = monkey::Monkey(options).RunRandom();
    std::cout << report.Text() << std::flush;
    return report.clean() ? 0 : 2;
}
