// A seeded random run over the whole app, in-process on the test harness with the shipped scenes, a
// SQLite store in a data folder, the outside services' stand-ins (Services.h), a fixed frame time and
// a fake clock that moves with the frames. It
// plays action lines (Actions.h) chosen by the random player, or a script of them, and checks as it
// goes:
//   - a quit starts the app again on the same folder, and so does a kill; the store is then checked as
//     the next start finds it (StoreCheck.h), and after a data clearing too;
//   - no error-level log line except those the run provokes on purpose (a backend session expired after
//     the clock was moved on by more than a session lasts), no malformed stored value read
//     (a screen whose template the assets do not have yet is listed, not counted);
//   - no dialog on the stack that was destroyed behind its back; gems never below zero, and on the home
//     scene the profile's gems, level and experience are what the store holds;
//   - no screen on which nothing takes a press for a minute of play (one reached in a start by name,
//     before the home screen showed, is only noted), no game board that stays busy (taking no move)
//     for half a minute;
//   - at the end, the store as a kill leaves it.
// The same seed and frame count replay a run exactly; a fault keeps the last actions before it, and a
// sanitizer report or crash prints them with the seed and frame.
//
//   monkey::Options options;
//   options.seed = 7;
//   monkey::Report report = monkey::Monkey(options).RunRandom();
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tools/monkey/Report.h"

namespace engine::testing {
class AssetOverlay;
class Harness;
}

namespace monkey {

class ActionPlayer;
class AdAnswers;
class AppUnderTest;
class ScreenWatch;
class Services;

struct Options {
    uint32_t seed = 1;
    long frames = 20000;
    // Above 0: the run also ends after this much wall time.
    double wallSeconds = 0;
    // Empty: a fresh folder under the temp folder, removed after a clean run.
    std::filesystem::path dataDir;
    // Actions kept for a fault's report.
    size_t keptActions = 300;
    // Parts of error lines the run provokes on purpose.
    std::vector<std::string> expectedErrors;
    // Some starts of the app open another scene of the build, as its --scene option does: screens no
    // button leads to yet. Their network traffic (the lobby's) is not waited for, so such a run may
    // not replay exactly.
    bool otherScenes = false;
    // A screen on which nothing takes a press for this many frames is stuck.
    long stuckFrames = 3600;
    // Where each action line goes as it begins (with its frame), and each log line, for following a
    // run; null: nowhere.
    std::FILE* trace = nullptr;
    // A folder laid over the shipped assets (engine/testing/asset_overlay.h); empty: none.
    std::filesystem::path assetOverlay;
    // Runs once, after the first start opened the store and before its first scene loads.
    std::function<void()> prepare;
};

class Monkey {
public:
    explicit Monkey(Options options);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Plays options.frames frames of random actions.
    Report RunRandom();
    // Plays the script's lines (one action a line) in order, then `settleFrames` more frames.
    Report RunScript(const std::string& script, long settleFrames = 120);

private:
    // The next action line, or false when there is none left.
    using Source = std::function<bool(std::string& line, size_t& targets)>;
    Report Play(const Source& next, long frames, long settleFrames);
    void BeginActions(const Source& next, bool& exhausted);
    void StepFrame();
    void AfterFrame();
    void CheckProfile();
    void Restart(const char* why);
    // The scene the next start opens: "" for the first of the build.
    std::string NextScene();
    void CheckStore(const std::string& when);
    void Log(const std::string& line);
    void AddFault(const std::string& what);
    void WatchForStuck(size_t targets);
    void KeepSlowFrame(double milliseconds, bool sceneLoaded);
    void OnLog(engine::LogLevel level, std::string_view message);
    // An error about a screen template the assets do not have: a screen not built yet, which the
    // report lists instead of counting it a fault.
    bool NotInThisBuild(std::string_view message);
    // The clock has moved far enough since this process started for a backend session to expire.
    bool SessionMayHaveExpired() const;
    static void PrintOnDeath();

    Options options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::mt19937 rng_;
    std::unique_ptr<engine::testing::Harness> harness_;
    std::unique_ptr<engine::testing::AssetOverlay> overlay_;
    std::unique_ptr<AppUnderTest> app_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<AdAnswers> ads_;
    std::unique_ptr<ActionPlayer> player_;
    std::unique_ptr<ScreenWatch> screens_;
    engine::Debug::Sink previousSink_;
    Report report_;
    std::deque<std::string> actions_;
    std::string screen_;
    long frame_ = 0;
    long noTargetsSince_ = -1;
    std::string startScene_;  // the scene this life was started in by name, "" for the first
    bool reachedHome_ = false;  // this life has shown the home scene
    engine::DateTime earliestThisLife_;  // the earliest moment the clock showed in this life
    std::vector<long> busyFrames_;
    uint64_t clearGeneration_ = 0;
};

}  // namespace monkey
