// The home scene loaded headless the way the app starts it, over the shipped assets plus stand-ins
// for the screens other rooms make (game screens, their menus, a page): tests/fixtures/home.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/store.h"
#include "engine/device/application.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/asset_overlay.h"
#include "engine/testing/harness.h"
#include "foundation/ads/AdNetwork.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/language/Language.h"
#include "foundation/profile/GM.h"
#include "foundation/startup/Main.h"
#include "home/GameList.h"
#include "home/MainScene.h"

class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalEventHandle::ClearAll();
        Main::ResetProcessState();
        Language::Discard();
        AdNetwork::SetAvailable(true);
        AdNetwork::SetPresenter({});
        engine::Application::SetOpenUrlHook([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        if (UseStandIns()) assets = std::make_unique<engine::testing::AssetOverlay>(engine::testing::AssetOverlay::Fixture("home"));
        Prepare();
        LoadHome();
    }
    void TearDown() override {
        engine::Application::SetOpenUrlHook({});
        engine::Application::ClearQuitRequest();
        AdNetwork::SetAvailable(true);
        GlobalEventHandle::ClearAll();
    }
    // Stored values the scene starts from; runs before it loads.
    virtual void Prepare() {}
    // The stand-in screens of tests/fixtures/home in place of the shipped ones.
    virtual bool UseStandIns() const { return true; }
    // Loads the home scene and waits until its splash cover is gone.
    void LoadHome() {
        LoadHomeWithoutWaiting();
        harness.StepSeconds(0.6f);
    }
    void LoadHomeWithoutWaiting() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("MainScene"));
        harness.Step(2);
        ASSERT_NE(home(), nullptr);
    }

    MainScene* home() const { return engine::FindObjectOfType<MainScene>(); }
    GameList* list() const { return engine::FindObjectOfType<GameList>(true); }
    engine::GameObject* Find(const std::string& path) const {
        engine::GameObject* canvas = engine::FindObjectOfType<engine::Canvas>()->gameObject();
        return canvas->Find(path);
    }
    // A player's tap, and the frames the screen takes to answer it.
    void Tap(const std::string& path, float seconds = 0.1f) {
        input.Tap("Canvas/" + path);
        harness.Step(2);
        harness.StepSeconds(seconds);
    }
    void BackKey() {
        input.Key(engine::KeyCode::Escape);
        harness.Step(3);
    }
    bool Shown(const std::string& path) const {
        engine::GameObject* object = Find(path);
        return object && object->activeInHierarchy();
    }
    engine::Vector2 Anchored(const std::string& path) const { return Find(path)->transform()->anchoredPosition; }
    // Each sliding control is at its rest position (true) or at its off-screen offset (false).
    void ExpectControlsAtRest(bool atRest) const {
        for (const auto& slide : MainScene::SlidingControls()) {
            SCOPED_TRACE(slide.name);
            engine::Vector2 rest = home()->RestPosition(slide.name);
            engine::Vector2 want = atRest ? rest : rest + slide.offset;
            engine::Vector2 now = ControlPosition(slide.name);
            EXPECT_NEAR(now.x, want.x, 0.5f);
            EXPECT_NEAR(now.y, want.y, 0.5f);
        }
    }
    engine::Vector2 ControlPosition(const std::string& name) const {
        static const std::pair<const char*, const char*> paths[] = {
            {"buttons", "home/buttons"}, {"video", "home/video"}, {"videoTime", "home/video_timer"},
            {"skin", "home/skin"},       {"shop", "home/shop"},       {"profile", "home/profile"},
        };
        for (const auto& [control, path] : paths)
            if (name == control) return Anchored(path);
        return {};
    }

    engine::testing::Harness harness;
    std::unique_ptr<engine::testing::AssetOverlay> assets;
    engine::ScriptedInput input;
    std::vector<std::string> opened;
};
