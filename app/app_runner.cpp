#include "app/app_runner.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "accounts/TokenMoments.h"
#include "app/app_services.h"
#include "app/renderer_setting.h"
#include "engine/audio/audio.h"
#include "engine/core/guarded.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/data/resources.h"
#include "engine/data/settings.h"
#include "engine/data/store.h"
#include "engine/device/application.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/render/display.h"
#include "engine/scene/scene_manager.h"
#include "foundation/ads/AdNetwork.h"

namespace app {

namespace {

using engine::Application;
using engine::Runtime;

// Set as the program's statics are made, before main.
const auto kProcessStart = std::chrono::steady_clock::now();

constexpr float kHeadlessStep = 1.f / 60.f;
constexpr float kLongestStep = 0.25f;  // after a stall, the game moves on by at most this much

int Fail(const std::string& message) {
    std::cerr << "trio: " << message << "\n";
    return 1;
}

std::filesystem::path AssetsDir(const Options& options) {
    if (!options.assetsDir.empty()) return options.assetsDir;
#ifdef TRIO_ASSETS_DIR
    if (std::filesystem::is_directory(TRIO_ASSETS_DIR)) return TRIO_ASSETS_DIR;
#endif
    return "assets";
}

void OpenStore() {
    auto file = Application::persistentDataPath() / "prefs.db";
    auto backend = engine::MakeSqliteBackend(file.string());
    if (!backend) {
        engine::Debug::LogError("the settings store " + file.string() + " cannot be opened; this run keeps them in memory");
        backend = engine::MakeMemoryBackend();
    }
    engine::PlayerPrefs::Open(std::move(backend));
}

// Logs a failed save once, not every frame, until a save succeeds again.
void SavePrefs() {
    static bool failing = false;
    bool saved = engine::PlayerPrefs::Save();
    if (!saved && !failing) engine::Debug::LogError("saving the settings store failed");
    failing = !saved;
}

// Pause, quit and scene loads reach the disk at once, not only what a crash of the app would keep.
void FlushPrefs() {
    engine::PlayerPrefs::RequestDurableSave();
    SavePrefs();
}

// Pause, focus and quit from window events.
class Lifecycle {
public:
    void Pause(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        engine::Guarded("the pause handlers", [&] { Runtime::Get().SendApplicationPause(paused); });
        if (paused) FlushPrefs();
    }
    void Focus(bool focused) {
        if (focused == focused_) return;
        focused_ = focused;
        engine::Guarded("the focus handlers", [&] { Runtime::Get().SendApplicationFocus(focused); });
    }
private:
    bool paused_ = false;
    bool focused_ = true;
};

class Session {
public:
    Session(const Options& options, engine::Display& display)
        : options_(options), display_(display), input_([&display](engine::Vector2 p) { return display.WindowToCanvas(p); }) {}

    // Returns false when the window asked to close.
    bool PumpEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return false;
            if (event.type == SDL_WINDOWEVENT) {
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED: lifecycle_.Pause(true); break;
                    case SDL_WINDOWEVENT_RESTORED: lifecycle_.Pause(false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: lifecycle_.Focus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: lifecycle_.Focus(false); break;
                    default: break;
                }
                continue;
            }
            int w = 0, h = 0;
            SDL_GetWindowSize(display_.window(), &w, &h);
            input_.Handle(event, {static_cast<float>(w), static_cast<float>(h)});
        }
        return true;
    }

    void Loop() {
        Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        // Headless runs are for pictures and checks: one frame unless told otherwise.
        std::optional<long> frames = options_.frames;
        if (!frames && display_.headless()) frames = 1;
        for (long frame = 0; !frames || frame < *frames; ++frame) {
            Uint64 frameStart = SDL_GetPerformanceCounter();
            if (!display_.headless() && !PumpEvents()) break;
            float dt = kHeadlessStep;
            if (!display_.headless()) {
                dt = std::min(static_cast<float>(frameStart - last) / frequency, kLongestStep);
                last = frameStart;
            }
            const engine::Scene* scene = &Runtime::Get().ActiveScene();
            engine::Guarded("a frame", [&] { Runtime::Get().Step(dt); });
            ApplySleepTimeout();
            // Every frame's changes are committed at its end, so a crash loses at most one frame; a frame
            // that loaded a scene also flushes them to the disk.
            if (&Runtime::Get().ActiveScene() != scene) engine::PlayerPrefs::RequestDurableSave();
            SavePrefs();
            display_.Render();
            display_.Present();
            if (frame == 0 && !display_.headless()) {
                auto shown = std::chrono::steady_clock::now() - kProcessStart;
                engine::Debug::Log("first frame shown " +
                                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(shown).count()) +
                                   " ms after start");
                // The sound device can take longer to open than the whole first frame; the first
                // screen does not wait for it.
                engine::Audio::SetBackend(engine::MakeMixerBackend());
            }
            if (Application::QuitRequested()) break;
            if (!display_.headless()) Pace(frameStart, frequency);
        }
    }

private:
    // The desktop's screen saver follows the app's sleep setting.
    void ApplySleepTimeout() {
        if (display_.headless() || Application::sleepTimeout == appliedSleepTimeout_) return;
        appliedSleepTimeout_ = Application::sleepTimeout;
        if (appliedSleepTimeout_ == Application::NeverSleep) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }

    static void Pace(Uint64 frameStart, Uint64 frequency) {
        int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
        double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        double wait = 1.0 / rate - elapsed;
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }

    const Options& options_;
    engine::Display& display_;
    engine::SdlInput input_;
    Lifecycle lifecycle_;
    int appliedSleepTimeout_ = 0;  // neither setting: the first frame applies the app's
};

// Without a reachable desktop SDL falls back to a video driver that shows nothing; a window run would
// then go on unseen for good. A driver the user chose on purpose is theirs to keep.
std::optional<std::string> NoDisplay() {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return std::nullopt;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;  // Display::Open reports the error
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver != "offscreen" && driver != "dummy") return std::nullopt;
    return "no display found: run it inside a desktop session, or use --headless --frames N --screenshot out.png, "
           "or xvfb-run scripts/run";
}

int Start(const Options& options, engine::Display& display) {
    if (!engine::SceneManager::LoadBuildList()) return Fail("no usable scene list (Scenes/build.json)");
    const auto& build = engine::SceneManager::BuildList();
    if (build.empty()) return Fail("the scene list is empty");
    std::string first = options.scene.empty() ? build.front() : options.scene;
    if (engine::SceneManager::BuildIndexOf(first) < 0) return Fail("scene '" + first + "' is not in the build");
    // Headless frames come faster than real time: read scenes at once so frame N is always the same.
    engine::SceneManager::SetBackgroundReads(!display.headless());
    engine::SceneManager::LoadScene(first);
    engine::Input::Install();

    Session session(options, display);
    session.Loop();

    int code = 0;
    if (const std::string& fatal = Application::FatalError(); !fatal.empty()) {
        code = Fail(fatal);
        if (!display.headless())
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Puzzle Trio", fatal.c_str(), display.window());
    } else if (!options.screenshot.empty()) {
        display.Render();
        if (!display.Screenshot(options.screenshot)) code = Fail("cannot write the screenshot " + options.screenshot);
    }
    engine::Guarded("the quit handlers", [] { Runtime::Get().SendApplicationQuit(); });
    FlushPrefs();
    return code;
}

}  // namespace

int Run(const Options& options) {
    std::filesystem::path assets = AssetsDir(options);
    if (!std::filesystem::is_directory(assets / "Scenes"))
        return Fail("no asset folder with Scenes at " + assets.string() + " (use --assets DIR)");
    engine::Resources::SetRoot(assets);
    if (!options.dataDir.empty()) Application::SetDataPath(options.dataDir);
    if (!options.lang.empty()) Application::SetSystemLanguage(Application::ParseLanguageCode(options.lang));
    if (options.seed) engine::Random::InitState(*options.seed);
    AdNetwork::SetAvailable(!options.noAds);
    Application::ClearQuitRequest();
    if (!options.settings.empty()) {
        if (!std::filesystem::is_regular_file(options.settings)) return Fail("no settings file " + options.settings);
        engine::Settings::SetPath(options.settings);
    }
    accounts::ConnectTokenMoments();
    AppServices services;
    if (std::string error; !services.Start(assets, error)) return Fail(error);

    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return Fail(std::string("SDL: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (auto reason = options.headless ? std::nullopt : NoDisplay()) {
        SDL_Quit();
        return Fail(*reason);
    }
    OpenStore();

    int code = 1;
    {
        std::string error;
        engine::Display::Options displayOptions;
        displayOptions.headless = options.headless;
        displayOptions.renderer = ChooseRenderer(options.renderer);
        auto display = engine::Display::Open(displayOptions, error);
        if (!display) {
            code = Fail(error);
        } else {
            code = Start(options, *display);
            engine::Audio::SetBackend(nullptr);
        }
        Runtime::Get().Reset();
    }
    engine::PlayerPrefs::Close();
    SDL_Quit();
    return code;
}

}  // namespace app
