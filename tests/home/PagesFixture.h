// The shipped home scene loaded headless, its pages reached through the home buttons the way a player
// opens them, with a record of the page requests the pages raise and of the effects they play.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/component.h"
#include "engine/data/templates.h"
#include "engine/ui/graphic.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/dialogs/ToastManager.h"
#include "tests/home/HomeFixture.h"

class PagesTest : public HomeTest {
protected:
    void SetUp() override {
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audio = backend.get();
        engine::Audio::SetBackend(std::move(backend));
        HomeTest::SetUp();
        GlobalEventHandle::OnClickPageButtonHandle += {&requests, "pages test", [this](const std::string& name, int value) {
                                                           requests.push_back(name + ":" + std::to_string(value));
                                                       }};
        GlobalEventHandle::DoClickBottom += {&requests, "pages test", [this] { requests.push_back("bottom"); }};
    }
    void TearDown() override {
        HomeTest::TearDown();
        Language::Discard();
        engine::Audio::SetBackend(nullptr);
    }
    bool UseStandIns() const override { return false; }

    // The page layer of the home screen.
    engine::GameObject* Pages() const { return Find("home/panel_content"); }
    // Opens a page by its home button ("setting" has none: the home screen is asked for it), and lets
    // it start.
    engine::GameObject* OpenPage(const std::string& key) {
        static const std::map<std::string, std::string> buttons = {
            {"achive", "home/buttons/achiev"}, {"task", "home/buttons/task"}, {"skin", "home/skin"}, {"shop", "home/shop"}};
        if (auto it = buttons.find(key); it != buttons.end()) Tap(it->second);
        else home()->onClickBottom(key);
        harness.Step(2);
        engine::GameObject* page = home()->Page(key);
        EXPECT_NE(page, nullptr) << key;
        EXPECT_EQ(home()->CurBtnType(), key);
        return page;
    }
    // The path the scripted input aims at, from the canvas.
    static std::string PagePath(const std::string& key, const std::string& inside) {
        return "Canvas/home/panel_content/" + key + (inside.empty() ? "" : "/" + inside);
    }
    // Taps the centre of an object (paths can be ambiguous: every dialog hangs under a "mask").
    void TapObject(engine::GameObject* target, int frames = 3) {
        ASSERT_NE(target, nullptr);
        auto corners = target->transform()->GetWorldCorners();
        input.Tap(engine::Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        harness.Step(frames);
    }
    static std::string TextOf(engine::GameObject* root, const std::string& path) {
        engine::GameObject* go = root->Find(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }
    static engine::GameObject* TopDialog() { return DialogManager::Instance() ? DialogManager::Instance()->Top() : nullptr; }
    // How often the effect of a sound clip played.
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& call : audio->calls) n += call.what == "effect" && call.path == clip;
        return n;
    }
    // The texts of the live toasts, newest first.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (const auto& toast : ToastManager::GetInstance()->List())
            if (toast) out.push_back(toast->text->text);
        return out;
    }

    engine::NullAudioBackend* audio = nullptr;
    std::vector<std::string> requests;
};
