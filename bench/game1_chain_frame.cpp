// The busiest frames of game 1: a tapped cell starts a seven-merge chain on a full board of 25 blocks,
// with the combo banner and, as a prop would leave them, nine particle bursts. Each frame of the chain
// is timed twice: the frame's update (input, components, tweens) and the draw-list build. The counters
// give the 50th and 99th percentiles over every frame of every run, in microseconds.
#include <benchmark/benchmark.h>

#include "bench/game_bench.h"
#include "engine/input/scripted_input.h"
#include "engine/testing/harness.h"
#include "foundation/profile/Constant.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/ParticlesControl.h"
#include "games/number_merge/game1/Game1DataLoader.h"

namespace {

using namespace engine;

// With the random source seeded 1234 before the move, +1 on cell 12 chains seven merges.
const char* kChainBoard = "1,2,2,3,2,1,3,3,2,3,2,2,1,3,2,1,1,2,3,1,2,3,3,2,1";
constexpr uint32_t kChainSeed = 1234;
constexpr int kChainCell = 12;

void BM_Game1SevenMergeChainFrames(benchmark::State& state) {
    game_bench::FrameTimes times;
    int merges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing::Harness harness;
        GameObject* screen = game_bench::OpenGameScreen(harness, 1, Constant::LOCALDATA_GUIDEKEY_0102, kChainBoard, "1,1,1,1,1");
        auto* model = screen->GetComponent<Game1DataLoader>();
        int runMerges = 0;
        model->DoDeleteHandle += {&runMerges, "count", [&runMerges](const std::vector<int>&, int) { ++runMerges; }};
        Transform* board = screen->Find("gameBox")->transform();
        ScriptedInput in;
        in.Tap(board->TransformPoint(G1Block::CellPosition(kChainCell)).xy());
        for (int cell : {2, 7, 10, 11, 12, 13, 14, 17, 22})
            ParticlesControl::GetInstance()->PlayExplodeEffic(board->TransformPoint(G1Block::CellPosition(cell)),
                                                              Color::white());
        Random::InitState(kChainSeed);
        state.ResumeTiming();

        for (int frame = 0; frame < 1200; ++frame) {
            times.Step(harness);
            if (frame > 60 && !model->IsPlaying() && model->HeartIndex() == -1) break;
        }
        state.PauseTiming();
        merges = runMerges;
        state.ResumeTiming();
    }
    if (merges != 7) state.SkipWithError("the chain did not merge seven times");
    times.Report(state);
}
BENCHMARK(BM_Game1SevenMergeChainFrames)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
