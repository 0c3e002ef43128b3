#include "engine/testing/harness.h"

#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/runtime.h"
#include "engine/data/resources.h"
#include "engine/data/settings.h"
#include "engine/data/store.h"
#include "engine/input/input.h"

namespace engine::testing {

Harness::Harness(float frameSeconds)
    : frameSeconds_(frameSeconds), clock_(std::make_shared<FakeClock>(DateTime::Make(2026, 3, 15, 10, 0, 0))) {
    // Headless: whatever SDL opens must not need a display or a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Runtime::Get().Reset();
    PlayerPrefs::Open(MakeMemoryBackend());
    Clock::Set(clock_);
    Random::InitState(12345);
    Resources::SetRoot(TRIO_ASSETS_DIR);
    Settings::SetPath({});  // the user's own settings never reach a test
    Time::timeScale = 1;
    SceneManager::SetBackgroundReads(false);
    Input::Install();  // pointer and key processing run from the first step, as in the app
    previousSink_ = Debug::SetSink([this](LogLevel level, std::string_view message) {
        logs_.emplace_back(message);
        if (previousSink_) previousSink_(level, message);
    });
}

Harness::~Harness() {
    Runtime::Get().Reset();
    Debug::SetSink(previousSink_);
    Clock::Set(nullptr);
    SceneManager::SetBackgroundReads(true);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) Runtime::Get().Step(frameSeconds_);
}

void Harness::StepSeconds(float seconds) {
    // The small slack keeps 1 s at 1/60 s frames at 60 frames despite rounding.
    Step(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-4f)));
}

bool Harness::Logged(std::string_view fragment) const {
    return std::any_of(logs_.begin(), logs_.end(),
                       [fragment](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

}  // namespace engine::testing
