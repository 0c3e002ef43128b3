// Checking the shipped line-connect level set: every level's text, solution and uniqueness proof,
// plus the table consistency checks.
#include <benchmark/benchmark.h>

#include <string>

#include "tools/levels/level_checker.h"

namespace {

void BM_CheckShippedLevels(benchmark::State& state) {
    std::vector<levels::CategoryRow> categories;
    std::vector<levels::LevelRow> rows;
    std::string error;
    if (!levels::LoadLevelSet(std::string(TRIO_ASSETS_DIR) + "/Config", categories, rows, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        const std::vector<std::string> faults = levels::CheckLevelSet(categories, rows);
        if (!faults.empty()) state.SkipWithError(faults.front().c_str());
        benchmark::DoNotOptimize(faults.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(rows.size()));
}
BENCHMARK(BM_CheckShippedLevels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
