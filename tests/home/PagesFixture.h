// The main scene loaded headless the way the app starts it, with a page made from its template in the
// page layer the way the home screen makes it, and a record of the page requests the pages raise.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/component.h"
#include "engine/data/templates.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/graphic.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/dialogs/ToastManager.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/language/Language.h"
#include "tests/foundation/MainSceneFixture.h"

class PagesTest : public MainSceneTest {
protected:
    void SetUp() override {
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audio = backend.get();
        engine::Audio::SetBackend(std::move(backend));
        Language::Discard();
        MainSceneTest::SetUp();
        GlobalEventHandle::OnClickPageButtonHandle += {&requests, "pages test", [this](const std::string& name, int value) {
                                                           requests.push_back(name + ":" + std::to_string(value));
                                                       }};
        GlobalEventHandle::DoClickBottom += {&requests, "pages test", [this] { requests.push_back("bottom"); }};
    }
    void TearDown() override {
        MainSceneTest::TearDown();
        Language::Discard();
        engine::Audio::SetBackend(nullptr);
    }

    // The page layer of the main scene.
    static engine::GameObject* Pages() { return engine::FindObjectOfType<engine::Canvas>()->gameObject()->Find("Pages"); }
    // Makes a page from "Prefabs/<key>" and lets it start.
    engine::GameObject* OpenPage(const std::string& key) {
        engine::TemplateResult made = engine::Templates::TryInstantiate("Prefabs/" + key, Pages());
        EXPECT_NE(made.object, nullptr) << made.error;
        harness.Step(2);
        return made.object;
    }
    // The path the scripted input aims at, from the canvas.
    static std::string PagePath(const std::string& key, const std::string& inside) {
        return "Canvas/Pages/" + key + (inside.empty() ? "" : "/" + inside);
    }
    // Taps the centre of an object (paths can be ambiguous: every dialog hangs under a "mask").
    void TapObject(engine::GameObject* target, int frames = 3) {
        ASSERT_NE(target, nullptr);
        auto corners = target->transform()->GetWorldCorners();
        input.Tap(engine::Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        harness.Step(frames);
    }
    // The device back key, pressed and released.
    void PressBack() {
        input.Key(engine::KeyCode::Escape);
        harness.Step(3);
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
    engine::ScriptedInput input;
    std::vector<std::string> requests;
};
