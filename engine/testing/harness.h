// A headless runtime for tests: in-memory store, no settings file, fake clock, seeded random
// source, a fixed frame time, the asset folder of the source tree, scene files read at the request
// (not on a thread), and frame stepping.
//
//   engine::testing::Harness h;          // fresh runtime per test
//   auto* go = engine::Templates::Instantiate("Prefabs/pause");
//   h.Step(10);                          // ten frames of 1/60 s
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine::testing {

class Harness {
public:
    explicit Harness(float frameSeconds = 1.f / 60.f);
    ~Harness();

    void Step(int frames = 1);
    void StepSeconds(float seconds);  // whole frames covering `seconds`
    FakeClock& clock() { return *clock_; }
    // Everything logged since the harness was made.
    const std::vector<std::string>& logs() const { return logs_; }
    bool Logged(std::string_view fragment) const;

private:
    float frameSeconds_;
    std::shared_ptr<FakeClock> clock_;
    std::vector<std::string> logs_;
    Debug::Sink previousSink_;
};

}  // namespace engine::testing
