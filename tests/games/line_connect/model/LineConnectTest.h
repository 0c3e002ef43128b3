// A board model on its own screen object beside a recording view, over a copy of the shipped tables
// whose game-3 tables are the small fixture levels:
//   30001 the 5 x 5 guide level; 30002 the 2 x 3 example; 30003 a 4 x 4 board (end points 0/12,
//   1/3, 7/15), 30101 the example in category 302 with a Next that names no level; 30102 a text one
//   pair short, 30103 a board of 0 rows, 30104 a text whose colour 1 has three end points.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/testing/harness.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/GM.h"
#include "foundation/events/GlobalEventHandle.h"
#include "games/line_connect/model/G3BoardGenerator.h"
#include "tests/foundation/FoundationTest.h"
#include "tests/games/line_connect/BoardLines.h"

// Writes down what the model asks of its view, in order, beside the model's own events.
class RecordingView : public engine::Component, public G3BoardView {
public:
    void ShowVictory() override { calls.push_back("victory"); }
    void DestroyMap() override { calls.push_back("destroy"); }
    void PlayHandAnimation(int idx) override { calls.push_back("hand" + std::to_string(idx)); }
    void StopHandAnimation() override { calls.push_back("stop"); }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    std::vector<std::string> calls;
};

class LineConnectTest : public FoundationTest {
protected:
    void SetUp() override {
        assets_.emplace();
        assets_->CopyOver(std::filesystem::path(TRIO_ASSETS_DIR).parent_path() / "tests/fixtures/line_connect/Config");
        FoundationTest::SetUp();

        auto* screen = engine::GameObject::Create("G00301");
        view = screen->AddComponent<RecordingView>();
        model = screen->AddComponent<G3BoardGenerator>();
        model->DoReloadMapsHandle += {this, "reload", [this] { view->calls.push_back("reload"); }};
        model->DoRefreshHandle += {this, "refresh", [this] { ++refreshes; }};
        model->DoAddBlockHandle += {this, "add", [this](int i) { added.push_back(i); }};
        model->DoRemoveBlockHandle += {this, "remove", [this](int i) { removed.push_back(i); }};
    }
    void TearDown() override {
        FoundationTest::TearDown();
        assets_.reset();
    }

    void SetGems(int gems) {
        GM& gm = GM::GetInstance();
        if (gm.Diamond() < gems) gm.AddDiamond(gems - gm.Diamond(), false);
        if (gm.Diamond() > gems) gm.ConsumeGEM(gm.Diamond() - gems);
    }

    // The centre of a cell in board-local units.
    engine::Vector2 At(int idx) const {
        const int r = idx / model->Map_col(), c = idx % model->Map_col();
        return {c * model->Cell_width() + model->Cell_width() / 2 - 282.5f,
                282.5f - r * model->Cell_height() - model->Cell_height() / 2};
    }
    static constexpr engine::Vector2 kOff{300, 0};

    // Plays a script of the view's pointer calls: "p0" press, "d12" drag step, "r13" release on a
    // cell; "p-", "d-", "r-" off the board. Drags use the reference the view would hold.
    // Returns the reference after the script.
    int Play(const std::string& script) {
        std::istringstream in(script);
        std::string step;
        while (in >> step) {
            const engine::Vector2 pos = step.substr(1) == "-" ? kOff : At(std::stoi(step.substr(1)));
            if (step[0] == 'p') ref = model->CheckClickPos(pos);
            if (step[0] == 'd' && ref != -1)
                if (int r = model->CheckDropPos(ref, pos); r != -1) ref = r;
            if (step[0] == 'r') {
                model->CheckUpPos(pos);
                ref = -1;
            }
        }
        return ref;
    }

    std::string Lines() { return DrawnLines(*model); }

    // A cell's state, "T1" end point of colour 1, "S2" segment, "." empty.
    std::string Cell(int idx) {
        const Color_Node* n = model->GetNode(idx);
        if (n->type == G3NodeType::NONE) return n->color == 0 ? "." : "?" + std::to_string(n->color);
        return (n->type == G3NodeType::TARGET ? "T" : "S") + std::to_string(n->color);
    }

    RecordingView* view = nullptr;
    G3BoardGenerator* model = nullptr;
    int ref = -1;
    int refreshes = 0;
    std::vector<int> added;
    std::vector<int> removed;

private:
    std::optional<TempAssets> assets_;
};
