/*
 * Lays a finished report out as plain text: totals and the replay options first, then screens,
 * missing templates, notes, slow frames and faults. It only reads the report, so it can be called
 * more than once.
 */
#include "tools/monkey/Report.h"

#include <algorithm>
#include <cstdio>

namespace monkey {

std::string Report::Text() const {
    std::string out;
    // Shared by the formatted lines; snprintf cuts what does not fit. A fault's text and its
    // actions can be long, so they are added to `out` directly.
    char line[512];
    // Play time assumes 60 frames a second: 20000 frames print as 333 s.
    std::snprintf(line, sizeof line,
                  "seed %u: %ld frames (%.0f s of play) in %.1f s, %ld inputs, %d ad requests, %d starts "
                  "(%d quits, %d kills, %d data clearings), %zu screens, %zu faults\n",
                  seed, frames, frames / 60.0, seconds, inputs, adRequests, lives, quits, kills, clears,
                  screens.size(), faults.size());
    out += line;
    // The digest is padded to 16 hex digits, so those of two runs can be compared by eye.
    std::snprintf(line, sizeof line, "replay: --seed %u --frames %ld (digest %016llx)\n", seed, frames,
                  static_cast<unsigned long long>(digest));
    out += line;

    // The map is in name order; the copy is sorted by first frame so the list reads as the run's
    // route. Screens with an equal first frame may come in either order.
    std::vector<std::pair<std::string, ScreenVisit>> visits(screens.begin(), screens.end());
    std::sort(visits.begin(), visits.end(),
              [](const auto& a, const auto& b) { return a.second.firstFrame < b.second.firstFrame; });
    out += "screens reached (first frame, frames spent):\n";
    for (const auto& [name, visit] : visits) {
        std::snprintf(line, sizeof line, "  %-48s %8ld %8ld\n", name.c_str(), visit.firstFrame, visit.frames);
        out += line;
    }
    if (!notInThisBuild.empty()) {
        out += "screens asked for that are not in this build:";
        for (const std::string& path : notInThisBuild) out += " " + path;
        out += "\n";
    }
    for (const std::string& note : notes) out += "noted: " + note + "\n";
    out += "slowest frames:\n";
    // Printed in stored order; whoever fills the list must sort it.
    for (const SlowFrame& slow : slowest) {
        std::snprintf(line, sizeof line, "  frame %-8ld %7.1f ms  %-40s after %s\n", slow.frame, slow.milliseconds,
                      slow.screen.c_str(), slow.action.c_str());
        out += line;
    }
    for (const Fault& fault : faults) {
        std::snprintf(line, sizeof line, "FAULT (frame %ld, %d times, on %s): ", fault.firstFrame, fault.count,
                      fault.screen.c_str());
        out += line + fault.what + "\n  last actions before it:\n";
        for (const std::string& action : fault.lastActions) out += "    " + action + "\n";
    }
    if (!keptFolder.empty()) out += "the run's data folder is kept: " + keptFolder + "\n";
    return out;
}

}  // namespace monkey
