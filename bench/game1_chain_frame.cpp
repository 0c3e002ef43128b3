// The busiest frames of game 1: a tapped cell starts a seven-merge chain on a full board of 25 blocks,
// with the combo banner and, as a prop would leave them, nine particle bursts. Each frame of the chain
// is timed twice: the frame's update (input, components, tweens) and the draw-list build. The counters
// give the 50th and 99th percentiles over every frame of every run, in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/store.h"
#include "engine/data/templates.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "foundation/startup/Main.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/ParticlesControl.h"
#include "games/number_merge/game1/Game1DataLoader.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// With the random source seeded 1234 before the move, +1 on cell 12 chains seven merges.
const char* kChainBoard = "1,2,2,3,2,1,3,3,2,3,2,2,1,3,2,1,1,2,3,1,2,3,3,2,1";
constexpr uint32_t kChainSeed = 1234;
constexpr int kChainCell = 12;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<size_t>(p * static_cast<double>(samples.size() - 1))];
}

void BM_Game1SevenMergeChainFrames(benchmark::State& state) {
    std::vector<double> updates, draws;
    int merges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing::Harness harness;
        GlobalEventHandle::ClearAll();
        Main::ResetProcessState();
        SceneManager::LoadScene("MainScene");
        harness.Step(2);
        PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_0102, 1);
        PlayerPrefs::SetString(Constant::LOCAL_OLDGAME, kChainBoard);
        PlayerPrefs::SetString(Constant::LOCAL_OLDLIFE, "1,1,1,1,1");
        GM::GetInstance().SetSavedGameID(1);
        GameObject* pages = FindObjectOfType<Canvas>()->gameObject()->Find("Pages");
        GameObject* screen = Templates::Instantiate("Prefabs/G001", pages);
        harness.Step(2);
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
            const auto start = Clock::now();
            harness.Step();
            const auto updated = Clock::now();
            benchmark::DoNotOptimize(CollectDrawList());
            const auto drawn = Clock::now();
            updates.push_back(Micros(updated - start));
            draws.push_back(Micros(drawn - updated));
            if (frame > 60 && !model->IsPlaying() && model->HeartIndex() == -1) break;
        }
        state.PauseTiming();
        merges = runMerges;
        state.ResumeTiming();
    }
    if (merges != 7) state.SkipWithError("the chain did not merge seven times");
    state.counters["update_p50_us"] = Percentile(updates, 0.5);
    state.counters["update_p99_us"] = Percentile(updates, 0.99);
    state.counters["draw_list_p50_us"] = Percentile(draws, 0.5);
    state.counters["draw_list_p99_us"] = Percentile(draws, 0.99);
    state.counters["frames"] = static_cast<double>(updates.size());
}
BENCHMARK(BM_Game1SevenMergeChainFrames)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
