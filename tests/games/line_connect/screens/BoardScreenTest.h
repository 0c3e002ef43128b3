// The game-3 board screen in a test canvas laid out the way the game list hosts it: a content area
// under a canvas with dialog and toast layers, over the shipped tables. A stand-in host takes the
// return handler's calls, the page and refresh events are written down, and a scripted pointer plays
// cells as a player would.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/resources.h"
#include "engine/data/templates.h"
#include "engine/input/scripted_input.h"
#include "engine/testing/asset_overlay.h"
#include "engine/testing/harness.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/events/GameHost.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/GM.h"
#include "games/line_connect/model/G3BoardGenerator.h"
#include "games/line_connect/menu/G3WinDialog.h"
#include "games/line_connect/view/G3BoardManager.h"
#include "tests/foundation/FoundationTest.h"
#include "tests/games/line_connect/BoardLines.h"

class FakeHost : public GameHost {
public:
    void HideTopBtn() override { ++hides; }
    int hides = 0;
};

class BoardScreenTest : public FoundationTest {
protected:
    void SetUp() override {
        if (const std::string extra = ExtraLevels(); !extra.empty()) {
            // The shipped levels with a few of the test's own after them.
            std::string table = *engine::Resources::LoadText("Config/G00301");
            table.insert(table.rfind(']'), "," + extra);
            std::filesystem::create_directories(levels_ / "Config");
            std::ofstream(levels_ / "Config" / "G00301.json") << table;
            assets_.emplace(levels_);
        }
        FoundationTest::SetUp();
        G3WinDialog::SetTokenDefHook = nullptr;
        ASSERT_EQ(engine::Templates::TryInstantiateRoots(engine::Json::parse(kCanvas), "test canvas"), "");
        content = Root("Canvas")->Find("content");
        screen = engine::Templates::Instantiate("Prefabs/G00301", content);
        ASSERT_NE(screen, nullptr);
        model = G3BoardGenerator::GetInstance();
        view = screen->GetComponent<G3BoardManager>();
        ASSERT_NE(model, nullptr);
        ASSERT_NE(view, nullptr);
        GlobalEventHandle::OnClickPageButtonHandle +=
            {this, "pages", [this](const std::string& name, int value) { pages.push_back(name + " " + std::to_string(value)); }};
        GlobalEventHandle::DoRefreshCheckPoint += {this, "refresh", [this](int lv) { refreshed.push_back(lv); }};
        GlobalEventHandle::DoGoHome += {this, "home", [this] { ++wentHome; }};
        harness.Step();
    }
    void TearDown() override {
        G3WinDialog::SetTokenDefHook = nullptr;
        FoundationTest::TearDown();
        assets_.reset();
        std::filesystem::remove_all(levels_);
    }
    // Level records (JSON objects, comma-separated) added to the shipped table for this fixture.
    virtual std::string ExtraLevels() const { return ""; }

    static engine::GameObject* Root(const std::string& name) {
        for (engine::GameObject* root : engine::AllRootObjects())
            if (root->name == name) return root;
        return nullptr;
    }

    bool Start(int level) {
        const bool started = model->StartNewGame(level);
        harness.Step();
        return started;
    }
    // The canvas point over a cell's centre.
    engine::Vector2 At(int cell) const { return view->Maps()[cell]->transform()->position().xy(); }

    // Presses on the first cell, moves over each further cell a frame at a time and releases on the
    // last (or keeps holding).
    void Draw(const std::vector<int>& cells, bool release = true) {
        input.Press(At(cells.front()));
        for (size_t i = 1; i < cells.size(); ++i) input.DragTo(At(cells[i]));
        if (release) input.Release();
        Play();
    }
    void Tap(engine::Vector2 at) {
        input.Tap(at);
        Play();
    }
    void Tap(const std::string& path) {
        input.Tap(path);
        Play();
    }
    // Runs the scripted input to its end and one frame more.
    void Play() { harness.Step(static_cast<int>(input.pendingFrames()) + 1); }

    std::string Lines() const { return DrawnLines(*model); }
    // The cells of line pieces shown, in the order they were added.
    std::vector<int> Pieces() const {
        std::vector<int> cells;
        for (const auto& piece : view->Blocks()) cells.push_back(piece->Index());
        return cells;
    }
    // A colour's line as the level text stores it, from one end point to the other: the hint's
    // solution.
    std::vector<int> Solution(int color) const {
        std::vector<int> line;
        if (!model->InitTipsPath()) return line;
        for (const auto& cell : model->Path()[color - 1]) line.push_back(cell[0]);
        return line;
    }
    // Draws every line of the running level and waits for the win dialog.
    void DrawAll() {
        for (int color = 1; color <= model->Map_config().Target; ++color) Draw(Solution(color));
    }
    G3WinDialog* Win(int level) {
        if (!Start(level)) return nullptr;
        DrawAll();
        harness.StepSeconds(2.5f);
        return WinDialog();
    }
    // The first shipped level of a board size.
    static int FirstLevelOfSize(int side) {
        for (const auto& [key, level] : Configs::TG00301)
            if (level.Row == side && level.Col == side) return level.ID;
        return 0;
    }
    G3WinDialog* WinDialog() const {
        engine::GameObject* top = DialogManager::Instance() ? DialogManager::Instance()->Top() : nullptr;
        return top ? top->GetComponent<G3WinDialog>() : nullptr;
    }
    void SetGems(int gems) {
        GM& gm = GM::GetInstance();
        if (gm.Diamond() < gems) gm.AddDiamond(gems - gm.Diamond(), false);
        if (gm.Diamond() > gems) gm.ConsumeGEM(gm.Diamond() - gems);
    }

    // The guide level's solution, stage by stage, as a player following the finger draws it.
    static inline const std::vector<std::vector<int>> kGuideStrokes = {
        {19, 24, 23, 22, 21, 20, 15}, {16, 11, 6, 7, 8}, {13, 14, 9, 4, 3, 2, 1, 0, 5, 10}, {12, 17, 18}};

    static constexpr const char* kCanvas = R"([
      {"name": "AudioManager", "components": [{"type": "AudioManager"}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [720, 1280]}],
       "children": [
         {"name": "background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
          "components": [{"type": "Image", "sprite": "Sprites/bg_game", "raycastTarget": false}]},
         {"name": "content", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
         {"name": "pages", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
         {"name": "DialogLayer", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
          "components": [{"type": "DialogManager", "m_prefab_mask": "Prefabs/mask", "m_parent": "Canvas/DialogLayer"}]},
         {"name": "ToastLayer", "rect": {"pos": [0, -360]},
          "components": [{"type": "ToastManager", "ToastPrefab": "Prefabs/toast", "m_parent": "Canvas/ToastLayer"}]}
       ]}
    ])";

    engine::GameObject* content = nullptr;
    engine::GameObject* screen = nullptr;
    G3BoardGenerator* model = nullptr;
    G3BoardManager* view = nullptr;
    engine::ScriptedInput input;
    FakeHost host;
    std::vector<std::string> pages;
    std::vector<int> refreshed;
    int wentHome = 0;

private:
    std::filesystem::path levels_ =
        std::filesystem::temp_directory_path() / ("trio-g3-levels-" + std::to_string(::getpid()));
    std::optional<engine::testing::AssetOverlay> assets_;
};
