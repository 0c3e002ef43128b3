// A press and release over a screen of 2,000 UI elements: the hit test walks the whole draw list.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/testing/boxes.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace {

using namespace engine;

using engine::testing::Box;

// 1,000 cells of a panel image and a label (2,000 graphics); the button is the bottom-left cell, drawn
// first, so a press there tests every element above it before hitting.
struct Screen {
    testing::Harness harness;
    int clicks = 0;
    Screen() {
        GameObject* root = GameObject::Create("canvas");
        root->AddComponent<Canvas>();
        for (int row = 0; row < 50; ++row) {
            for (int col = 0; col < 20; ++col) {
                GameObject* cell = Box("cell", root, col * 36.f, row * 25.6f, 34, 24);
                cell->AddComponent<Image>();
                if (row == 0 && col == 0) cell->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
                Box("label", cell, 0, 0, 34, 24)->AddComponent<Text>()->raycastTarget = false;
            }
        }
    }
};

void BM_PressReleaseOver2000Elements(benchmark::State& state) {
    Screen screen;
    EventSystem& es = EventSystem::Get();
    for (auto _ : state) {
        es.PointerDown({10, 10});
        es.PointerUp({10, 10});
        es.Process();
    }
    if (screen.clicks != static_cast<int>(state.iterations())) state.SkipWithError("button did not click");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PressReleaseOver2000Elements)->Unit(benchmark::kMicrosecond);

void BM_CollectDrawList2000(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) benchmark::DoNotOptimize(CollectDrawList());
}
BENCHMARK(BM_CollectDrawList2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
