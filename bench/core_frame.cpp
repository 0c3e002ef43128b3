// One runtime frame over a busy scene: 10,000 active components with a trivial Update.
#include <benchmark/benchmark.h>

#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace {

// Update changes a single counter, so the measured time is mostly the runtime's own cost of
// reaching each component.
class Ticker : public engine::Component {
public:
    void Update() override { ++ticks; }
    const char* TypeName() const override { return "Ticker"; }
    int ticks = 0;
};

void BM_CoreFrame(benchmark::State& state) {
    engine::Runtime& runtime = engine::Runtime::Get();
    // The runtime is shared, so it is emptied before the scene is built and again after the
    // timing.
    runtime.Reset();
    engine::GameObject* root = engine::GameObject::Create("root");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("item", root)->AddComponent<Ticker>();
    runtime.Step(1.f / 60.f);  // starts them
    for (auto _ : state) runtime.Step(1.f / 60.f);
    // Counts component updates, not frames: one iteration adds 10,000 items.
    state.SetItemsProcessed(state.iterations() * count);
    runtime.Reset();
}
BENCHMARK(BM_CoreFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
