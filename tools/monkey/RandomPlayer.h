// Chooses a random run's next action line (Actions.h) from what the screen offers: mostly taps and
// drags on objects that take a press, now and then a tap or swipe anywhere, the back key, a pause, a
// wait long enough for timers to run out, a jump of the calendar, a kill or a change of the ad layer.
#pragma once

#include <map>
#include <random>
#include <string>

namespace monkey {

struct Target;

class RandomPlayer {
public:
    explicit RandomPlayer(std::mt19937& rng) : rng_(rng) {}

    // The next line; `targets` is set to how many objects took a press on screen, or kUnknown when
    // the line did not look.
    std::string Next(size_t& targets);
    static constexpr size_t kUnknown = static_cast<size_t>(-1);

private:
    std::string Gap();
    int Percent();
    // Buttons and toggles pressed often count less, so the run moves on to ones it has not tried.
    float Weight(const Target& target) const;
    void Pressed(const Target& target);

    std::mt19937& rng_;
    bool gapDue_ = false;
    std::map<std::string, int> presses_;
};

}  // namespace monkey
