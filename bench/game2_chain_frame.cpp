// The busiest frames of game 2: on a sinking board, a shot fills its 35th cell and climbs its column
// in a chain of six merges, each with its slides, score popups, fall and push-back, and the combo
// banner from the second merge on. Each frame from the tap to the end of the chain is timed twice:
// the frame's update (input, components, tweens) and the draw-list build. The counters give the 50th
// and 99th percentiles over every frame of every run, in microseconds.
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
#include "games/number_merge/blocks/G2Block.h"
#include "games/number_merge/game2/G2BoardGenerator.h"
#include "games/number_merge/game2/Game2Manager.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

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

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<size_t>(p * static_cast<double>(samples.size() - 1))];
}

void BM_Game2SixMergeChainFrames(benchmark::State& state) {
    std::vector<double> updates, draws;
    int merges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing::Harness harness;
        GlobalEventHandle::ClearAll();
        Main::ResetProcessState();
        SceneManager::LoadScene("MainScene");
        harness.Step(2);
        PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_02, 1);
        PlayerPrefs::SetString(Constant::LOCAL_OLDGAME, kChainBoard);
        PlayerPrefs::SetString(Constant::LOCAL_OLDLIFE, "0,0,2,0,0");
        GM::GetInstance().SetSavedGameID(2);
        GameObject* pages = FindObjectOfType<Canvas>()->gameObject()->Find("Pages");
        GameObject* screen = Templates::Instantiate("Prefabs/G002", pages);
        harness.Step(2);
        auto* model = screen->GetComponent<G2BoardGenerator>();
        int runMerges = 0;
        model->DoDeleteHandle += {&runMerges, "count", [&runMerges](const std::vector<int>&, int) { ++runMerges; }};
        model->SetIsStart(true);
        harness.Step(30);  // sinking
        Transform* map = screen->Find("board_area/board/map")->transform();
        const float top = screen->Find("board_area")->transform()->GetWorldCorners()[1].y;
        ScriptedInput in;
        in.Tap({map->TransformPoint(G2Block::CellPosition(0)).x, top - 80});
        state.ResumeTiming();

        for (int frame = 0; frame < 1200; ++frame) {
            const auto start = Clock::now();
            harness.Step();
            const auto updated = Clock::now();
            benchmark::DoNotOptimize(CollectDrawList());
            const auto drawn = Clock::now();
            updates.push_back(Micros(updated - start));
            draws.push_back(Micros(drawn - updated));
            if (frame > 60 && !model->IsPlaying() && runMerges > 0) break;
        }
        state.PauseTiming();
        merges = runMerges;
        state.ResumeTiming();
    }
    if (merges != 6) state.SkipWithError("the chain did not merge six times");
    state.counters["update_p50_us"] = Percentile(updates, 0.5);
    state.counters["update_p99_us"] = Percentile(updates, 0.99);
    state.counters["draw_list_p50_us"] = Percentile(draws, 0.5);
    state.counters["draw_list_p99_us"] = Percentile(draws, 0.99);
    state.counters["frames"] = static_cast<double>(updates.size());
}
BENCHMARK(BM_Game2SixMergeChainFrames)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
