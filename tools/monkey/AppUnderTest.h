// The app as one process after another on the test harness: each life starts it like a fresh process
// on the same data folder (SQLite store, first scene of the build), steps it a frame at a time with
// the window runner's end-of-frame save, and ends in a quit (quit handlers, flushed save) or a kill
// (the store dropped as the last frame left it on the disk).
//
//   engine::testing::Harness harness;
//   monkey::AppUnderTest app(harness, folder, seed);
//   app.Start();
//   app.Frame();          // one frame of 1/60 s, the fake clock moving with it
//   app.Kill(); app.Start();
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/testing/harness.h"

namespace monkey {

class AppUnderTest {
public:
    static constexpr float kFrameSeconds = 1.f / 60.f;

    AppUnderTest(engine::testing::Harness& harness, std::filesystem::path dataDir, uint32_t seed);
    ~AppUnderTest();
    AppUnderTest(const AppUnderTest&) = delete;
    AppUnderTest& operator=(const AppUnderTest&) = delete;

    // A new process: fresh runtime and process-wide state, the store read from the file, the game's
    // random source seeded for this life, the first scene of the build loaded (or `scene`, as the
    // app's --scene option does). `prepare` runs after the store opened and before the scene loads.
    void Start(const std::function<void()>& prepare = {}, const std::string& scene = {});
    // One frame, then the frame's save and `settle`; the fake clock moves by the frame time.
    void Frame();
    // Runs after each frame's save, before the clock moves: waits for the outside services; false
    // when they did not answer.
    std::function<bool()> settle;
    // Runs in each Start right after the runtime's reset: what the outside services set per process.
    std::function<void()> afterReset;
    // The player quit: quit handlers, the store flushed and closed.
    void Quit();
    // The process died between two frames: nothing more reaches the store.
    void Kill();
    // Sends the pause and resume of the app going to the background (the runner flushes on pause).
    void Pause(bool paused);
    // Sends the window's loss and return of the focus.
    void Focus(bool focused);

    bool running() const { return running_; }
    int lives() const { return lives_; }
    const std::filesystem::path& storeFile() const { return storeFile_; }
    engine::testing::Harness& harness() { return harness_; }

private:
    void Stop();

    engine::testing::Harness& harness_;
    std::filesystem::path dataDir_;
    std::filesystem::path storeFile_;
    uint32_t seed_;
    bool running_ = false;
    int lives_ = 0;
};

}  // namespace monkey
