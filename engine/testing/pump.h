// Steps frames until a condition holds, for tests that wait on real network traffic: answers arrive
// on the main-thread queue, which each frame drains.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/testing/harness.h"

namespace engine::testing {

// False when `done` still does not hold after `seconds` of real time.
inline bool PumpUntil(Harness& h, const std::function<bool()>& done, double seconds = 30) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        h.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Steps frames for `seconds` of real time, so late answers have every chance to arrive.
inline void PumpFor(Harness& h, double seconds) {
    PumpUntil(h, [] { return false; }, seconds);
}

}  // namespace engine::testing
