// Game-2 shots through the board model alone, seeded: the number lands in a random column and the
// chain plays out as the screen would drive it (merge end -> Down, fall end -> AutoDelete). A full
// column or a full board is cleared from its lowest rows, as a continue does.
#include <benchmark/benchmark.h>

#include <deque>
#include <functional>

#include "bench/game_bench.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/store.h"
#include "engine/testing/harness.h"
#include "foundation/profile/Constant.h"
#include "games/number_merge/game2/G2BoardGenerator.h"

namespace {

constexpr int kShots = 10000;

class Game2Bench {
  public:
    Game2Bench() {
        ok = game_bench::FreshManagers();
        engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_02, 1);
        engine::Random::InitState(20240601);
        m = engine::GameObject::Create("G002")->AddComponent<G2BoardGenerator>();
        m->Open();
        m->DoDeleteHandle += {this, "merge", [this](const std::vector<int>&, int) { pending.push_back([this] { m->Down(); }); }};
        m->DoDropHandle += {this, "drop", [this](const std::vector<sDropData>&, const std::vector<int>&) {
                                pending.push_back([this] {
                                    m->SetIsPlaying(false);
                                    m->AutoDelete();
                                });
                            }};
    }

    void Shot() {
        const int col = engine::Random::Range(0, G2BoardGenerator::CONSTANT_MAP_COL);
        const int row = m->AddBock(col);
        if (row < 0) {
            m->Use(0, 2);
            ++continues;
            return;
        }
        m->AddLife();
        m->Delete(G2BoardGenerator::GetIndex(row, col));
        while (!pending.empty()) {
            auto step = std::move(pending.front());
            pending.pop_front();
            step();
        }
    }

    bool ok = false;
    int continues = 0;
    G2BoardGenerator* m = nullptr;
    std::deque<std::function<void()>> pending;
};

void BM_Game2Shots(benchmark::State& state) {
    engine::testing::Harness harness;
    Game2Bench game;
    if (!game.ok) state.SkipWithError("tables did not load");
    for (auto _ : state) game.Shot();
    state.SetItemsProcessed(state.iterations());
    state.counters["score"] = game.m->Score();
    state.counters["continues"] = game.continues;
}
BENCHMARK(BM_Game2Shots)->Iterations(kShots)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
