// trio: the Puzzle Trio app. See app/options.cpp for the command line.
#include <iostream>
#include <string>
#include <vector>

#include "app/app_runner.h"
#include "app/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::ParseOptions(args, options, error)) {
        std::cerr << "trio: " << error << "\n" << app::kUsage;
        return 1;
    }
    if (options.help) {
        std::cout << app::kUsage;
        return 0;
    }
    return app::Run(options);
}
