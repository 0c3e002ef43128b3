// Frames of the game-3 board screen while a player drags on a 10 x 10 level: every other line is
// drawn, and the pointer runs the last line's route forward to the cell before its partner and back,
// one cell every two frames, so frames add, shorten and merely hold. Each frame is timed twice
// (game_bench.h): its update (pointer, drag step, line pieces) and the draw-list build.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/game_bench.h"
#include "engine/core/component.h"
#include "engine/data/templates.h"
#include "engine/input/scripted_input.h"
#include "engine/testing/harness.h"
#include "foundation/config/Configs.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/GM.h"
#include "games/line_connect/model/G3BoardGenerator.h"
#include "games/line_connect/view/G3BoardManager.h"

namespace {

using namespace engine;

constexpr int kFrames = 600;

const char* kCanvas = R"([{"name": "AudioManager", "components": [{"type": "AudioManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [720, 1280]}],
  "children": [{"name": "content", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}]}])";

int FirstTenByTen() {
    for (const auto& [key, level] : Configs::TG00301)
        if (level.Row == 10 && level.Col == 10) return level.ID;
    return 0;
}

// A colour's stored line from one end point to the other: the hint's solution.
std::vector<int> Solution(G3BoardGenerator& model, int color) {
    std::vector<int> line;
    if (!model.InitTipsPath()) return line;
    for (const auto& cell : model.Path()[color - 1]) line.push_back(cell[0]);
    return line;
}

void BM_Game3TenByTenDragFrames(benchmark::State& state) {
    game_bench::FrameTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        testing::Harness harness;
        game_bench::FreshManagers();
        Templates::TryInstantiateRoots(Json::parse(kCanvas), "bench canvas");
        GameObject* content = nullptr;
        for (GameObject* root : AllRootObjects())
            if (root->name == "Canvas") content = root->Find("content");
        GameObject* screen = Templates::Instantiate("Prefabs/G00301", content);
        auto* model = screen->GetComponent<G3BoardGenerator>();
        auto* view = screen->GetComponent<G3BoardManager>();
        if (!model->StartNewGame(FirstTenByTen())) {
            state.SkipWithError("no 10 x 10 level");
            return;
        }
        harness.Step();
        auto at = [view](int cell) { return view->Maps()[cell]->transform()->position().xy(); };
        const int colors = model->Map_config().Target;
        ScriptedInput in;
        for (int color = 1; color < colors; ++color) {
            const std::vector<int> line = Solution(*model, color);
            in.Press(at(line.front()));
            for (size_t k = 1; k < line.size(); ++k) in.DragTo(at(line[k]));
            in.Release();
        }
        harness.Step(static_cast<int>(in.pendingFrames()) + 1);
        const std::vector<int> route = Solution(*model, colors);
        // Out to the cell before the partner and back to the one after the head, over and over.
        std::vector<int> sweep(route.begin() + 1, route.end() - 1);
        for (size_t k = sweep.size() - 1; k-- > 1;) sweep.push_back(sweep[k]);
        in.Press(at(route.front()));
        for (size_t k = 0; in.pendingFrames() < kFrames; k = (k + 1) % sweep.size()) in.DragTo(at(sweep[k]), 2);
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) times.Step(harness);
        state.PauseTiming();
        if (view->Blocks().empty()) state.SkipWithError("the drag drew nothing");
        state.ResumeTiming();
    }
    times.Report(state);
}
BENCHMARK(BM_Game3TenByTenDragFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
