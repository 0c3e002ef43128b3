// What a run saw: frames, inputs, lives of the app, the screens reached, the faults (each with the
// inputs that led to it) and the slowest frames. A report, not a pass mark.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace monkey {

struct Fault {
    std::string what;
    long firstFrame = 0;
    std::string screen;
    int count = 0;
    std::vector<std::string> lastActions;  // the run's log up to the first time it was seen
};

struct SlowFrame {
    long frame = 0;
    double milliseconds = 0;
    std::string screen;
    std::string action;  // the last action begun before it
};

struct ScreenVisit {
    long firstFrame = 0;
    long frames = 0;
};

struct Report {
    uint32_t seed = 0;
    long frames = 0;
    long inputs = 0;      // taps, drags and back-key presses
    int adRequests = 0;
    int lives = 0;        // starts of the app
    int quits = 0, kills = 0, clears = 0;
    double seconds = 0;   // wall time
    uint64_t digest = 0;  // of every action line and ad answer in order: equal for a replayed run
    std::map<std::string, ScreenVisit> screens;
    std::vector<Fault> faults;
    std::vector<SlowFrame> slowest;  // slowest first
    std::set<std::string> notInThisBuild;  // screen templates asked for that the assets do not have
    std::set<std::string> notes;           // seen, and not counted as faults (Monkey.h says which)
    std::string keptFolder;  // the data folder of a run with faults, kept to look at

    bool clean() const { return faults.empty(); }
    // Printable, faults with their last actions included.
    std::string Text() const;
};

}  // namespace monkey
