// The app's start as the player sees it: the shipped scenes from the splash on, every stand-in on
// loopback, the backend client and the desktop sign-in layer installed, a data folder of the test's
// own, and the player's taps.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "accounts/StatsDataController.h"
#include "accounts/VIP.h"
#include "accounts/signin/DesktopSocialSignIn.h"
#include "accounts/signin/FacebookManager.h"
#include "accounts/signin/GetVipLevel.h"
#include "accounts/signin/SocialConsent.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/data/store.h"
#include "engine/device/application.h"
#include "engine/input/scripted_input.h"
#include "engine/render/display.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/language/Language.h"
#include "foundation/startup/Main.h"
#include "tests/services/standins_fixture.h"

class SignInTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(all.started());
        GlobalEventHandle::ClearAll();
        Main::ResetProcessState();
        Language::Discard();
        engine::Application::SetDataPath(all.dir() / "app");
        backendClient = all.NewBackendClient();
        backend::Client::SetCurrent(backendClient);
        InstallSignInLayer();
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        SocialSignIn::SetCurrent(nullptr);
        backend::Client::SetCurrent(nullptr);
        engine::Application::ClearQuitRequest();
    }
    // A sign-in layer that has not started yet, as at the start of the app.
    void InstallSignInLayer() {
        layer = std::make_shared<DesktopSocialSignIn>(all.NewSocialClient());
        SocialSignIn::SetCurrent(layer);
    }

    // The app starts (again): the splash, then the login scene.
    void StartApp() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("Splash"));
        h.Step(2);
        h.StepSeconds(1.1f);
        ASSERT_EQ(Scene(), "LogInScene");
    }
    // The app is closed and opened again: only the store and the data folder remain.
    void RestartApp() {
        engine::Runtime::Get().Reset();
        backendClient->Logout();
        Main::ResetProcessState();
        InstallSignInLayer();
        StartApp();
    }
    // Waits out the panel's reveal: the sign-in choice is shown.
    void WaitForChoice() { h.StepSeconds(1.1f); }

    std::string Scene() const { return engine::SceneManager::GetActiveScene().name(); }
    bool WaitForScene(const std::string& name, double seconds = 15) {
        return engine::testing::PumpUntil(h, [&] { return Scene() == name; }, seconds);
    }
    bool WaitFor(const std::function<bool()>& done, double seconds = 15) {
        return engine::testing::PumpUntil(h, done, seconds);
    }
    engine::GameObject* Find(const std::string& path) const {
        for (engine::GameObject* root : engine::AllRootObjects()) {
            if (root->IsDestroying()) continue;
            if (path == root->name) return root;
            if (path.starts_with(root->name + "/"))
                if (engine::GameObject* found = root->Find(path.substr(root->name.size() + 1))) return found;
        }
        return nullptr;
    }
    bool Shown(const std::string& path) const {
        engine::GameObject* object = Find(path);
        return object && object->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) const {
        engine::GameObject* object = Find(path);
        engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<no text>";
    }
    // A player's tap and a few frames for the screen to answer it.
    void Tap(const std::string& path) {
        ASSERT_NE(Find(path), nullptr) << path;
        input.Tap(path);
        h.Step(3);
    }
    void TypeInto(const std::string& path, const std::string& text) {
        Tap(path);
        input.Type(text);
        h.Step(2);
    }
    SocialConsent* Consent() const { return engine::FindObjectOfType<SocialConsent>(); }
    int LogCount(const std::string& line) const {
        return static_cast<int>(std::count(h.logs().begin(), h.logs().end(), line));
    }
    // The position of the first log line equal to `line`, or -1.
    int LogAt(const std::string& line) const {
        auto it = std::find(h.logs().begin(), h.logs().end(), line);
        return it == h.logs().end() ? -1 : static_cast<int>(it - h.logs().begin());
    }

    // The home screen is open, its calls are answered and its cover has faded.
    bool WaitForHome() {
        if (!WaitForScene("MainScene") || !all.Settle(h)) return false;
        h.StepSeconds(0.6f);
        return true;
    }
    // Signs in as a guest from a fresh start and waits for the home screen.
    void SignInAsGuest() {
        StartApp();
        WaitForChoice();
        Tap("Canvas/panel/guest");
        ASSERT_TRUE(WaitForHome());
    }
    // Signs in through the social service from the sign-in choice and waits for the home screen.
    void SignInWithSocial() {
        WaitForChoice();
        Tap("Canvas/panel/social_caption/social");
        ASSERT_TRUE(WaitFor([&] { return Consent() != nullptr; }));
        Tap("social_consent/panel/continue");
        ASSERT_TRUE(WaitForHome());
    }
    std::string Player() const {
        GetVipLevel* guest = engine::FindObjectOfType<GetVipLevel>();
        return guest ? guest->PlayFabId : "";
    }

    engine::testing::Harness h;
    services::test::AllStandIns all;
    std::shared_ptr<backend::Client> backendClient;
    std::shared_ptr<DesktopSocialSignIn> layer;
    engine::ScriptedInput input;
};

// Headless pictures for a person to look at, in the shared pictures folder.
class Pictures {
public:
    Pictures() {
        std::string error;
        engine::Display::Options options;
        options.headless = true;
        options.width = 450;
        options.height = 800;
        display_ = engine::Display::Open(options, error);
        EXPECT_TRUE(display_) << error;
        std::filesystem::create_directories(folder_);
    }
    void Shot(const std::string& name) {
        if (!display_) return;
        display_->Render();
        EXPECT_TRUE(display_->Screenshot(folder_ / ("account_" + name + ".png")));
    }
    engine::Display* display() { return display_.get(); }

private:
    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / "trio-screens";
    std::unique_ptr<engine::Display> display_;
};
