#include "tools/monkey/AppUnderTest.h"

#include <system_error>

#include "engine/core/guarded.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/data/store.h"
#include "engine/device/application.h"
#include "engine/scene/scene_manager.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/language/Language.h"
#include "foundation/startup/Main.h"

namespace monkey {

AppUnderTest::AppUnderTest(engine::testing::Harness& harness, std::filesystem::path dataDir, uint32_t seed)
    : harness_(harness), dataDir_(std::move(dataDir)), storeFile_(dataDir_ / "prefs.db"), seed_(seed) {}

AppUnderTest::~AppUnderTest() {
    if (running_) Kill();
    engine::Runtime::Get().Reset();
}

void AppUnderTest::Start(const std::function<void()>& prepare, const std::string& scene) {
    if (running_) Kill();
    engine::Runtime::Get().Reset();
    if (afterReset) afterReset();
    // What a new process starts without: the managers made on first use, the event bus, the quit.
    GlobalEventHandle::ClearAll();
    Main::ResetProcessState();
    Language::Discard();
    engine::Application::ClearQuitRequest();
    engine::Time::timeScale = 1;

    engine::Application::SetDataPath(dataDir_);
    auto backend = engine::MakeSqliteBackend(storeFile_.string());
    if (!backend) {
        engine::Debug::LogError("the settings store " + storeFile_.string() + " cannot be opened");
        backend = engine::MakeMemoryBackend();
    }
    engine::PlayerPrefs::Open(std::move(backend));
    // Each life plays other random boards, the same ones for the same seed.
    engine::Random::InitState(seed_ ^ (0x9e3779b9u * static_cast<uint32_t>(lives_ + 1)));

    if (prepare) prepare();
    ++lives_;
    running_ = true;
    if (!engine::SceneManager::LoadBuildList() || engine::SceneManager::BuildList().empty()) {
        engine::Debug::LogError("no usable scene list (Scenes/build.json)");
        return;
    }
    engine::SceneManager::LoadScene(scene.empty() ? engine::SceneManager::BuildList().front() : scene);
}

void AppUnderTest::Frame() {
    if (!running_) return;
    engine::Guarded("a frame", [] { engine::Runtime::Get().Step(kFrameSeconds); });
    // The runner commits every frame's changes at its end.
    if (!engine::PlayerPrefs::Save()) engine::Debug::LogError("saving the settings store failed");
    if (settle && !settle()) engine::Debug::LogError("a service call had no answer within 10 s");
    harness_.clock().Advance(kFrameSeconds);
}

void AppUnderTest::Pause(bool paused) {
    if (!running_) return;
    engine::Guarded("the pause handlers", [paused] { engine::Runtime::Get().SendApplicationPause(paused); });
    if (!paused) return;
    engine::PlayerPrefs::RequestDurableSave();
    if (!engine::PlayerPrefs::Save()) engine::Debug::LogError("saving the settings store failed");
}

void AppUnderTest::Focus(bool focused) {
    if (!running_) return;
    engine::Guarded("the focus handlers", [focused] { engine::Runtime::Get().SendApplicationFocus(focused); });
}

void AppUnderTest::Quit() {
    if (!running_) return;
    engine::Guarded("the quit handlers", [] { engine::Runtime::Get().SendApplicationQuit(); });
    engine::PlayerPrefs::Close();
    Stop();
}

void AppUnderTest::Kill() {
    if (!running_) return;
    // A killed process leaves the file and its write-ahead log as the last commit left them; closing
    // the connection would fold the log into the file, so what is on the disk now is put back after.
    namespace fs = std::filesystem;
    const fs::path left = dataDir_ / "killed";
    std::error_code ignored;
    fs::remove_all(left, ignored);
    fs::create_directories(left, ignored);
    for (const char* suffix : {"", "-wal"}) {
        fs::path file = storeFile_.string() + suffix;
        if (fs::exists(file)) fs::copy_file(file, left / file.filename(), ignored);
    }
    engine::PlayerPrefs::Open(engine::MakeMemoryBackend());
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(storeFile_.string() + suffix, ignored);
    for (const auto& entry : fs::directory_iterator(left, ignored)) fs::rename(entry.path(), dataDir_ / entry.path().filename(), ignored);
    fs::remove_all(left, ignored);
    Stop();
}

void AppUnderTest::Stop() {
    running_ = false;
    engine::Application::ClearQuitRequest();
}

}  // namespace monkey
