// The busiest frames of game 2: on a sinking board, a shot fills its 35th cell and climbs its column
// in a chain of six merges, each with its slides, score popups, fall and push-back, and the combo
// banner from the second merge on. Each frame from the tap to the end of the chain is timed twice:
// the frame's update (input, components, tweens) and the draw-list build. The counters give the 50th
// and 99th percentiles over every frame of every run, in microseconds.
#include <benchmark/benchmark.h>

#include "bench/game_bench.h"
#include "engine/input/scripted_input.h"
#include "engine/testing/harness.h"
#include "foundation/profile/Constant.h"
#include "games/number_merge/blocks/G2Block.h"
#include "games/number_merge/game2/G2BoardGenerator.h"
#include "games/number_merge/game2/Game2Manager.h"

namespace {

using namespace engine;

// Cell order, row 0 first: column 0 holds 2 to 64 from row 1 up and row 0 is free; the other columns
// alternate 1024 and 2048 so that nothing else merges. A 2 into column 0 climbs it to 128.
const char* kChainBoard =
    "0,1024,2048,1024,2048,"
    "2,2048,1024,2048,1024,"
    "4,1024,2048,1024,2048,"
    "8,2048,1024,2048,1024,"
    "16,1024,2048,1024,2048,"
    "32,2048,1024,2048,1024,"
    "64,1024,2048,1024,2048";

void BM_Game2SixMergeChainFrames(benchmark::State& state) {
    game_bench::FrameTimes times;
    int merges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing::Harness harness;
        GameObject* screen = game_bench::OpenGameScreen(harness, 2, Constant::LOCALDATA_GUIDEKEY_02, kChainBoard, "0,0,2,0,0");
        auto* model = screen->GetComponent<G2BoardGenerator>();
        int runMerges = 0;
        model->DoDeleteHandle += {&runMerges, "count", [&runMerges](const std::vector<int>&, int) { ++runMerges; }};
        model->SetIsStart(true);
        harness.Step(30);  // sinking
        Transform* map = screen->Find("board_area/board/map")->transform();
        // A shot into column 0, tapped halfway down the board area (its top lies under the home's status bar).
        const auto corners = screen->Find("board_area")->transform()->GetWorldCorners();
        ScriptedInput in;
        in.Tap({map->TransformPoint(G2Block::CellPosition(0)).x, (corners[0].y + corners[1].y) / 2});
        state.ResumeTiming();

        for (int frame = 0; frame < 1200; ++frame) {
            times.Step(harness);
            if (frame > 60 && !model->IsPlaying() && runMerges > 0) break;
        }
        state.PauseTiming();
        merges = runMerges;
        state.ResumeTiming();
    }
    if (merges != 6) state.SkipWithError("the chain did not merge six times");
    times.Report(state);
}
BENCHMARK(BM_Game2SixMergeChainFrames)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
