// One Save of 100 changed keys (ints, floats and texts), on the SQLite file and in memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/data/store.h"

namespace {

using BackendMaker = std::unique_ptr<engine::StoreBackend> (*)(const std::string& folder);

std::unique_ptr<engine::StoreBackend> SqliteIn(const std::string& folder) {
    return engine::MakeSqliteBackend(folder + "/prefs.db");
}

std::unique_ptr<engine::StoreBackend> Memory(const std::string&) {
    return engine::MakeMemoryBackend();
}

void ChangeHundredKeys(int round) {
    for (int i = 0; i < 100; ++i) {
        const std::string key = "LocalData_bench_" + std::to_string(i);
        switch (i % 3) {
            case 0:
                engine::PlayerPrefs::SetInt(key, round + i);
                break;
            case 1:
                engine::PlayerPrefs::SetFloat(key, static_cast<float>(round) * 0.5f + static_cast<float>(i));
                break;
            default:
                engine::PlayerPrefs::SetString(key, "0,1,2,3,4,5,6,7|" + std::to_string(round));
                break;
        }
    }
}

void BM_SaveHundredChangedKeys(benchmark::State& state, BackendMaker make) {
    std::string folder = (std::filesystem::temp_directory_path() / "store-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::PlayerPrefs::Open(make(folder));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeHundredKeys(++round);
        state.ResumeTiming();
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("save failed");
    }
    engine::PlayerPrefs::Open(engine::MakeMemoryBackend());
    std::filesystem::remove_all(folder);
}

BENCHMARK_CAPTURE(BM_SaveHundredChangedKeys, sqlite, &SqliteIn)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveHundredChangedKeys, memory, &Memory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
