// One frame of 5,000 concurrent tweens (moves, scales and turns on as many objects, looping without
// end so none finishes during the run).
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

namespace {

using namespace engine;

void BM_TweenFrame(benchmark::State& state) {
    testing::Harness harness;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("t");
        Tween tween = i % 3 == 0   ? Tweens::LocalMove(go, {100, 50, 0}, 1.f)
                      : i % 3 == 1 ? Tweens::Scale(go, 1.5f, 0.5f)
                                   : Tweens::RotateBy(go, 90, 2.f).SetEase(Ease::OutBack);
        tween.SetLoops(-1, LoopType::Yoyo).Play();
    }
    Time::deltaTime = Time::unscaledDeltaTime = 1.f / 60;
    for (auto _ : state) TweenManager::Get().Update();
    state.counters["tweens"] = Tweens::TweenCount();
}
BENCHMARK(BM_TweenFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
