// Checking the shipped line-connect level set: every level's text, solution and uniqueness proof,
// plus the table consistency checks; and estimating the difficulty of every level for its report.
#include <benchmark/benchmark.h>

#include <string>

#include "tools/levels/difficulty_report.h"
#include "tools/levels/level_checker.h"

namespace {

// Fills both lists from the Config folder under TRIO_ASSETS_DIR. On failure the loader's error
// becomes the benchmark's result and false comes back, so the caller has to return before it
// enters its timing loop.
bool LoadShipped(benchmark::State& state, std::vector<levels::CategoryRow>& categories,
                 std::vector<levels::LevelRow>& rows) {
    std::string error;
    if (levels::LoadLevelSet(std::string(TRIO_ASSETS_DIR) + "/Config", categories, rows, error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

// Loading happens once, ahead of the loop, so the time covers CheckLevelSet alone and not the
// reading of the tables.
void BM_CheckShippedLevels(benchmark::State& state) {
    std::vector<levels::CategoryRow> categories;
    std::vector<levels::LevelRow> rows;
    if (!LoadShipped(state, categories, rows)) return;
    for (auto _ : state) {
        const std::vector<std::string> faults = levels::CheckLevelSet(categories, rows);
        // The level set must have no faults: the first one found is reported as the run's error.
        if (!faults.empty()) state.SkipWithError(faults.front().c_str());
        benchmark::DoNotOptimize(faults.data());
    }
    // Each iteration counts as rows.size() items, which gives a rate in levels per second: 20
    // iterations over 300 rows count as 6000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(rows.size()));
}
BENCHMARK(BM_CheckShippedLevels)->Unit(benchmark::kMillisecond);

void BM_DifficultyOfShippedLevels(benchmark::State& state) {
    std::vector<levels::CategoryRow> categories;
    std::vector<levels::LevelRow> rows;
    if (!LoadShipped(state, categories, rows)) return;
    for (auto _ : state) {
        // The report is built anew in each iteration from the same loaded rows.
        const levels::DifficultyReport report = levels::MeasureDifficulty(categories, rows);
        if (!report.faults.empty()) state.SkipWithError(report.faults.front().c_str());
        benchmark::DoNotOptimize(report.levels);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(rows.size()));
}
BENCHMARK(BM_DifficultyOfShippedLevels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
