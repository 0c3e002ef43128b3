/*
 * Plays a random or scripted run against the app and gathers its faults, screen visits, slow
 * frames and action digest in a report. Both kinds of run share the loop in Play: BeginActions
 * pulls lines from a source and hands them to the player, StepFrame runs one frame, and AfterFrame
 * checks the state it left. Restart ends one life of the app, checks the store file on disk and
 * starts the next. Engine log messages come back through OnLog and can become faults too. One
 * generator feeds the random player, the ad answers and the restart choices, so the order of draws
 * is part of what a seed replays.
 */
#include "tools/monkey/Monkey.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/data/resources.h"
#include "engine/data/store.h"
#include "engine/device/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/asset_overlay.h"
#include "engine/testing/harness.h"
#include "foundation/ads/AdNetwork.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "games/number_merge/game2/G2BoardGenerator.h"
#include "services/backend/standin.h"
#include "tools/monkey/Actions.h"
#include "tools/monkey/AdAnswers.h"
#include "tools/monkey/AppUnderTest.h"
#include "tools/monkey/RandomPlayer.h"
#include "tools/monkey/Screens.h"
#include "tools/monkey/Services.h"
#include "tools/monkey/StoreCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace monkey {
namespace {

namespace fs = std::filesystem;

constexpr size_t kSlowFramesKept = 10;
constexpr size_t kFaultsWithActions = 8;
// Actions that take no frame (a clock jump, an ad policy) in a row before a frame runs anyway.
constexpr int kInstantActionsPerFrame = 16;

// The backend's sessions last this long; the run's clock jumps may outlast one.
const double kSessionSeconds = backend::StandInConfig{}.sessionSeconds;
constexpr std::string_view kSessionExpired = "the session ticket is unknown or has expired";

// A board that keeps its busy flag this long takes no move any more.
constexpr long kBusyBoardFrames = 1800;

// The games' boards on screen that wait for their animations: no tap or drag is taken while busy.
template <class Model>
bool BoardBusy() {
    // A missing or inactive board counts as idle, so leaving the board's screen ends its busy
    // stretch.
    Model* model = Model::GetInstance();
    return model && model->gameObject()->activeInHierarchy() && model->IsPlaying();
}
struct BusyBoard {
    const char* name;
    bool (*busy)();
};
const BusyBoard kBoards[] = {
    {"game 1's board", &BoardBusy<Game1DataLoader>},
    {"game 2's board", &BoardBusy<G2BoardGenerator>},
};

// The run whose state a crash report prints.
Monkey* g_running = nullptr;
constexpr int kDeathSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS};

// With the sanitizers on, their report ends in the death callback; without, a crash signal does.
void WatchForDeath(void (*print)()) {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(print);
#else
    // A signal handler is a plain function pointer and can capture nothing, so the printer sits in
    // a static.
    static void (*printer)() = nullptr;
    printer = print;
    for (int signal : kDeathSignals) {
        std::signal(signal, [](int s) {
            if (printer) printer();
            // With the default action back in place, the raised signal ends the process with its
            // usual status instead of entering this handler again.
            std::signal(s, SIG_DFL);
            std::raise(s);
        });
    }
#endif
}

void StopWatchingForDeath() {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(nullptr);
#else
    for (int signal : kDeathSignals) std::signal(signal, SIG_DFL);
#endif
}

}  // namespace

Monkey::Monkey(Options options) : options_(std::move(options)), rng_(options_.seed) {
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        // Seed and process id together keep parallel runs of one seed apart; anything an earlier
        // process left under the same name is removed before use.
        dataDir_ = fs::temp_directory_path() /
                   ("trio-monkey-" + std::to_string(options_.seed) + "-" + std::to_string(::getpid()));
        ownsDataDir_ = true;
        std::error_code ignored;
        fs::remove_all(dataDir_, ignored);
    }
    fs::create_directories(dataDir_);
    harness_ = std::make_unique<engine::testing::Harness>(AppUnderTest::kFrameSeconds);
    if (!options_.assetOverlay.empty())
        overlay_ = std::make_unique<engine::testing::AssetOverlay>(options_.assetOverlay);
    // Installed before the app and the services are made, so that errors logged while they start
    // already reach OnLog. The previous sink is kept for the destructor to put back.
    previousSink_ = engine::Debug::SetSink([this](engine::LogLevel level, std::string_view message) { OnLog(level, message); });
    app_ = std::make_unique<AppUnderTest>(*harness_, dataDir_, options_.seed);
    services_ = std::make_unique<Services>();
    if (std::string error; !services_->Start(dataDir_, error)) AddFault("the outside services did not start: " + error);
    app_->settle = [this] { return services_->Settle(); };
    app_->afterReset = [this] { services_->AfterReset(); };
    // The generator is shared by reference: a random ad answer advances the same sequence that
    // RandomPlayer and the restart choices draw from.
    ads_ = std::make_unique<AdAnswers>(rng_, [this](const std::string& note) { Log("# " + note); });
    player_ = std::make_unique<ActionPlayer>(*app_, *ads_);
    player_->onKill = [this] { Restart("kill"); };
    screens_ = std::make_unique<ScreenWatch>();
    report_.seed = options_.seed;
    // A device online, in English, with ads: the same at the start of every run.
    AdNetwork::SetAvailable(true);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    // Links are noted, not opened in a browser.
    engine::Application::SetOpenUrlHook([this](const std::string& url) {
        Log("# link opened: " + url);
        return true;
    });
}

// The order matters: the player refers to the app and the ads, and the app refers to the harness.
// Destroying the app can still kill a running life and log, so the sink is restored only after
// that.
Monkey::~Monkey() {
    player_.reset();
    ads_.reset();
    app_.reset();
    services_.reset();
    engine::Application::SetOpenUrlHook({});
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Debug::SetSink(std::move(previousSink_));
    overlay_.reset();
    harness_.reset();
    AdNetwork::SetAvailable(true);
    // Only a folder made by this run is removed, and only when no fault was found; otherwise it
    // stays for inspection under the path Play put in the report.
    if (ownsDataDir_ && report_.clean()) {
        std::error_code ignored;
        fs::remove_all(dataDir_, ignored);
    }
}

Report Monkey::RunRandom() {
    RandomPlayer random(rng_);
    // This source never runs dry, so the run ends by the frame count or the wall-clock limit, and
    // the settle count of 0 plays no part.
    return Play(
        [&random](std::string& line, size_t& targets) {
            line = random.Next(targets);
            return true;
        },
        options_.frames, 0);
}

Report Monkey::RunScript(const std::string& script, long settleFrames) {
    std::istringstream lines(script);
    return Play(
        [&lines](std::string& line, size_t& targets) {
            // A script line says nothing about what can be pressed; kUnknown keeps WatchForStuck
            // out of scripted runs.
            targets = RandomPlayer::kUnknown;
            while (std::getline(lines, line))
                if (line.find_first_not_of(" \t") != std::string::npos) return true;
            return false;
        },
        -1, settleFrames);
}

// A negative `frames` means no frame limit. `settleFrames` is how many frames still run once the
// source is exhausted and the last action is over.
Report Monkey::Play(const Source& next, long frames, long settleFrames) {
    const auto started = std::chrono::steady_clock::now();
    g_running = this;
    WatchForDeath(PrintOnDeath);

    services_->NewProcess();
    app_->Start(options_.prepare);
    earliestThisLife_ = engine::Clock::Get().UtcNow();
    ++report_.lives;
    clearGeneration_ = engine::PlayerPrefs::ClearGeneration();
    bool exhausted = false;
    long settle = settleFrames;
    auto outOfTime = [&] {
        // The time is looked at only on every 60th frame, so a run may overshoot its limit by the
        // frames in between.
        return options_.wallSeconds > 0 && frame_ % 60 == 0 &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() > options_.wallSeconds;
    };
    for (frame_ = 0; (frames < 0 || frame_ < frames) && !outOfTime(); ++frame_) {
        if (!exhausted) BeginActions(next, exhausted);
        // The countdown moves only when the source is dry and the player idle. With settleFrames
        // 2, two more frames run and the third pass breaks out.
        if (exhausted && !player_->Busy() && settle-- <= 0) break;
        StepFrame();
    }
    report_.frames = frame_;
    // The end of the run is one more kill: the store must be sound as it is left on the disk.
    Log("# end of the run");
    // The kill comes before the check, so the check reads the files as the last commit left them
    // and not through an open connection.
    app_->Kill();
    CheckStore("at the end");

    report_.inputs = player_->inputs();
    report_.adRequests = ads_->requests();
    report_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    StopWatchingForDeath();
    g_running = nullptr;
    if (!report_.clean() && ownsDataDir_) report_.keptFolder = dataDir_.string();
    return report_;
}

// Begins lines until one takes frames, an ad covers the screen, the source ends or the instant
// limit is reached. That limit matters because a script of nothing but clock jumps would otherwise
// pass without a frame between them.
void Monkey::BeginActions(const Source& next, bool& exhausted) {
    // The next action waits while an ad covers the screen.
    for (int instant = 0; !player_->Busy() && !ads_->OnScreen() && instant < kInstantActionsPerFrame; ++instant) {
        std::string line;
        size_t targets = RandomPlayer::kUnknown;
        if (!next(line, targets)) {
            exhausted = true;
            return;
        }
        WatchForStuck(targets);
        // Skipped before logging, so it stays out of the digest as well. The size test confines
        // this to exactly "wait 0"; "wait 05" goes on to the player.
        if (line.rfind("wait 0", 0) == 0 && line.size() == 6) continue;
        Log(line);
        std::string error;
        if (!player_->Begin(line, error)) AddFault(error);
    }
}

void Monkey::StepFrame() {
    player_->BeforeFrame();
    ads_->BeforeFrame();
    // Kept only to compare addresses afterwards; the frame may destroy this scene, so the pointer
    // must not be followed once the frame has run.
    const engine::Scene* scene = &engine::Runtime::Get().ActiveScene();
    const auto start = std::chrono::steady_clock::now();
    app_->Frame();
    const double milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // What the frame showed.
    screen_ = screens_->Name();
    ScreenVisit& visit = report_.screens[screen_];
    // The count is still 0 on the first visit, which is the one moment the first frame is noted.
    if (visit.frames++ == 0) visit.firstFrame = frame_;
    // Must come before AfterFrame: a restart there logs lines of its own, and the slow frame would
    // then be blamed on them instead of the action that preceded it.
    KeepSlowFrame(milliseconds, scene != &engine::Runtime::Get().ActiveScene());
    AfterFrame();
}

void Monkey::AfterFrame() {
    // A clock action can move time backwards. If a life starts at 10:00 and jumps to 9:00, a
    // session opened after the jump began at 9:00, so the minimum has to follow.
    earliestThisLife_ = std::min(earliestThisLife_, engine::Clock::Get().UtcNow());
    if (const std::string& fatal = engine::Application::FatalError(); !fatal.empty())
        AddFault("the app stopped on an error: " + fatal);
    // Returns after the restart, because the checks below would otherwise judge the new life
    // before its first frame.
    if (engine::Application::QuitRequested()) {
        Restart("quit");
        return;
    }
    // The store's generation number changes with each clearing, so comparing it with the
    // remembered one detects a clear wherever in the frame it happened.
    if (uint64_t generation = engine::PlayerPrefs::ClearGeneration(); generation != clearGeneration_) {
        clearGeneration_ = generation;
        ++report_.clears;
        Log("# the saved data was cleared");
        CheckStore("after the data clearing");
        // The app starts over in the same process; half the time the player also kills it there.
        if (rng_() % 2 == 0) {
            Restart("kill");
            return;
        }
    }
    if (DialogManager* dialogs = DialogManager::Instance(); dialogs && dialogs->StaleEntries() > 0)
        AddFault("the dialog stack holds a destroyed dialog");
    CheckProfile();
    busyFrames_.resize(std::size(kBoards));
    for (size_t i = 0; i < std::size(kBoards); ++i) {
        busyFrames_[i] = kBoards[i].busy() ? busyFrames_[i] + 1 : 0;
        // Equality, not "at least", reports a stuck board once per busy stretch. At 60 frames a
        // second the limit is 30 seconds.
        if (busyFrames_[i] == kBusyBoardFrames)
            AddFault(std::string("stuck: ") + kBoards[i].name + " stays busy for " + std::to_string(kBusyBoardFrames) +
                     " frames and takes no move");
    }
}

void Monkey::CheckProfile() {
    GM& gm = GM::GetInstance();
    if (gm.Diamond() < 0) AddFault("gems below zero: " + std::to_string(gm.Diamond()));
    // The home scene's start reads the profile from the store; from then on every change is stored at
    // once, so what the game holds and what a restart would read must agree.
    if (!screens_->AtHome()) return;
    // WatchForStuck reads this to tell a dead end reached from home from one in a scene the app
    // was started in by name.
    reachedHome_ = true;
    struct Held {
        const char* what;
        const char* key;
        int held, defaultValue, max;
    } held[] = {
        {"gems", Constant::LOCAL_DATA_DIAMOND, gm.Diamond(), 0, INT_MAX},
        {"level", Constant::LOCAL_DATA_LEVEL, gm.Lv(), 1, Constant::CONSTANT_MAXLV},
        {"experience", Constant::LOCAL_DATA_EXP, gm.Exp(), 0, INT_MAX},
    };
    for (const Held& h : held) {
        // The default stands in for a key not yet stored, so it must equal what the game holds for
        // a new profile: 0 gems, level 1, 0 experience.
        const int stored = engine::PlayerPrefs::GetInt(h.key, h.defaultValue);
        if (stored != h.held)
            AddFault(std::string("the profile's ") + h.what + " (" + std::to_string(h.held) + ") are not what is stored (" +
                     std::to_string(stored) + ")");
    }
}

// `why` is both the word for the log and the choice of ending: "quit" runs the quit handlers and
// closes the store, anything else is a kill.
void Monkey::Restart(const char* why) {
    const bool quit = std::string(why) == "quit";
    Log(std::string("# ") + why + ": the app starts again");
    if (quit) {
        ++report_.quits;
        app_->Quit();
    } else {
        ++report_.kills;
        app_->Kill();
    }
    // Checked between the two lives, while the app does not have the store file open.
    CheckStore(std::string("after a ") + why);
    ads_->Forget();
    services_->NewProcess();
    startScene_ = NextScene();
    reachedHome_ = false;
    // The `prepare` option is not passed again: it belongs to the first life, and later ones go on
    // from the store as it was left.
    app_->Start({}, startScene_);
    earliestThisLife_ = engine::Clock::Get().UtcNow();
    ++report_.lives;
    player_->Restarted();
    // The counters describe the ended life; carried over, they could report the new one as stuck
    // too early.
    noTargetsSince_ = -1;
    busyFrames_.assign(std::size(kBoards), 0);
    // Read again after the start, so that a change made by ending or starting a life is not taken
    // for a clearing by the game.
    clearGeneration_ = engine::PlayerPrefs::ClearGeneration();
}

std::string Monkey::NextScene() {
    const auto& build = engine::SceneManager::BuildList();
    // The generator is drawn only when other scenes are allowed and exist, so that option changes
    // the rest of a seed's run. One restart in four then picks a scene; an empty result means the
    // build's first.
    if (!options_.otherScenes || build.size() < 2 || rng_() % 4 != 0) return {};
    // Index 0 is left out because it is the normal start: with four scenes this yields 1 to 3.
    const std::string& scene = build[1 + rng_() % (build.size() - 1)];
    Log("# the app starts in scene " + scene);
    return scene;
}

void Monkey::CheckStore(const std::string& when) {
    // The moment becomes part of the text, so one fault seen after a kill and at the end is listed
    // as two.
    for (const std::string& fault : CheckStoreFile(app_->storeFile())) AddFault(fault + " (" + when + ")");
}

// Digest and trace read the newest line before old ones are trimmed, as trimming may remove even
// that one. The digest therefore covers every line of the run, frame numbers and "#" notes
// included, however few are kept.
void Monkey::Log(const std::string& line) {
    actions_.push_back("f" + std::to_string(frame_) + " " + line);
    // FNV-1a
    if (report_.digest == 0) report_.digest = 14695981039346656037ull;
    for (unsigned char c : actions_.back()) report_.digest = (report_.digest ^ c) * 1099511628211ull;
    if (options_.trace) std::fprintf(options_.trace, "%s    [%s]\n", actions_.back().c_str(), screen_.c_str());
    while (actions_.size() > options_.keptActions) actions_.pop_front();
}

// Faults are told apart by their text alone: a repeat raises the count and keeps the frame, screen
// and actions of the first occurrence.
void Monkey::AddFault(const std::string& what) {
    for (Fault& fault : report_.faults) {
        if (fault.what != what) continue;
        ++fault.count;
        return;
    }
    Fault fault{what, frame_, screen_, 1, {}};
    // Only the first few distinct faults carry a copy of the recent actions, which bounds the size
    // of the report.
    if (report_.faults.size() < kFaultsWithActions) fault.lastActions.assign(actions_.begin(), actions_.end());
    report_.faults.push_back(std::move(fault));
}

// Called only when a new line is fetched, so the restart comes with the first fetch at or past the
// limit: with a limit of 600 and no targets since frame 100, at frame 700 or later. A single
// target clears the count.
void Monkey::WatchForStuck(size_t targets) {
    if (targets == RandomPlayer::kUnknown) return;
    if (targets > 0) {
        noTargetsSince_ = -1;
        return;
    }
    if (noTargetsSince_ < 0) noTargetsSince_ = frame_;
    if (frame_ - noTargetsSince_ < options_.stuckFrames) return;
    const std::string stuck = "nothing on " + screen_ + " takes a press for " + std::to_string(options_.stuckFrames) + " frames";
    // A start by name into a scene no button leads to (a picture of the renderer, the lobby's way out)
    // may end where a player never comes; only what the home screen leads to must not.
    if (!startScene_.empty() && !reachedHome_) report_.notes.insert(stuck + ", in a start by name into " + startScene_);
    else AddFault("stuck: " + stuck);
    // As a stuck player would, the run kills the app and goes on.
    Restart("kill");
}

void Monkey::KeepSlowFrame(double milliseconds, bool sceneLoaded) {
    auto& slowest = report_.slowest;
    // The list is sorted slowest first, so its last entry is the one to beat; on a tie the earlier
    // frame stays.
    if (slowest.size() == kSlowFramesKept && slowest.back().milliseconds >= milliseconds) return;
    SlowFrame slow{frame_, milliseconds, screen_ + (sceneLoaded ? " (loaded)" : ""),
                   actions_.empty() ? std::string() : actions_.back()};
    // upper_bound places an equal time behind those already there: 40 ms added to 50, 40, 30
    // becomes the third entry.
    slowest.insert(std::upper_bound(slowest.begin(), slowest.end(), slow,
                                    [](const SlowFrame& a, const SlowFrame& b) { return a.milliseconds > b.milliseconds; }),
                   slow);
    if (slowest.size() > kSlowFramesKept) slowest.pop_back();
}

void Monkey::OnLog(engine::LogLevel kind, std::string_view message) {
    if (options_.trace) {
        const char* tag = kind == engine::LogLevel::Info ? "info" : kind == engine::LogLevel::Warning ? "warning" : "error";
        // The view need not end in a null character, so its length is passed along.
        std::fprintf(options_.trace, "f%ld   [%s] %.*s\n", frame_, tag, static_cast<int>(message.size()), message.data());
    }
    if (kind == engine::LogLevel::Error && NotInThisBuild(message)) return;
    if (kind == engine::LogLevel::Error) {
        for (const std::string& expected : options_.expectedErrors)
            if (message.find(expected) != std::string_view::npos) return;
        // The message alone is no excuse: an expired ticket is still a fault when too little time
        // has passed on the run's clock for any session to end.
        if (message.find(kSessionExpired) != std::string_view::npos && SessionMayHaveExpired()) return;
        AddFault("error logged: " + std::string(message));
    } else if (kind == engine::LogLevel::Warning && message.find("malformed") != std::string_view::npos) {
        AddFault("a saved value read back malformed: " + std::string(message));
    }
}

bool Monkey::SessionMayHaveExpired() const {
    // Every session of this process began at or after the earliest moment its clock showed.
    return (engine::Clock::Get().UtcNow() - earliestThisLife_).TotalSeconds() >= kSessionSeconds;
}

// Takes the word before the marker as the path: "cannot load ui/Box: template not found" gives
// "ui/Box". With no space before it, the path starts at the message's first character.
bool Monkey::NotInThisBuild(std::string_view message) {
    constexpr std::string_view kMissing = ": template not found";
    const size_t end = message.find(kMissing);
    if (end == std::string_view::npos) return false;
    const size_t start = message.rfind(' ', end);
    const std::string path(message.substr(start == std::string_view::npos ? 0 : start + 1,
                                          end - (start == std::string_view::npos ? 0 : start + 1)));
    // The template does exist, so the message points to a real error and OnLog goes on to report
    // it.
    if (engine::Resources::Locate(path, {".json"})) return false;
    report_.notInThisBuild.insert(path);
    return true;
}

// Static because the death hooks accept only a plain function; it finds the run through g_running,
// which is set only while Play is at work.
void Monkey::PrintOnDeath() {
    if (!g_running) return;
    Monkey& run = *g_running;
    // Frames count from 0, so reaching a death in frame 120 again takes 121 frames.
    std::fprintf(stderr, "\nmonkey: the run of seed %u died in frame %ld on %s; replay it with the same seed and "
                 "%ld frames. Its last actions:\n", run.options_.seed, run.frame_, run.screen_.c_str(), run.frame_ + 1);
    for (const std::string& action : run.actions_) std::fprintf(stderr, "  %s\n", action.c_str());
    std::fflush(stderr);
}

}  // namespace monkey
