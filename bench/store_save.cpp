// Store commits on the SQLite file and in memory: one Save of 100 changed keys (ints, floats and
// texts), and one commit of a single changed key as a frame end makes it and as a flushed one
// (pause, quit, scene load, a purchase) makes it. The run ends with how much cheaper the frame-end
// commit is.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <iomanip>
#include <map>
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

// A store opened in a fresh temporary folder for one benchmark, removed afterwards.
class BenchStore {
  public:
    BenchStore(benchmark::State& state, BackendMaker make)
        : folder_((std::filesystem::temp_directory_path() / "store-bench-XXXXXX").string()) {
        if (!mkdtemp(folder_.data())) {
            folder_.clear();
            state.SkipWithError("no temporary folder");
            return;
        }
        engine::PlayerPrefs::Open(make(folder_));
    }
    ~BenchStore() {
        engine::PlayerPrefs::Open(engine::MakeMemoryBackend());
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    bool ready() const { return !folder_.empty(); }

  private:
    std::string folder_;
};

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
    BenchStore store(state, make);
    if (!store.ready()) return;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeHundredKeys(++round);
        state.ResumeTiming();
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("save failed");
    }
}

BENCHMARK_CAPTURE(BM_SaveHundredChangedKeys, sqlite, &SqliteIn)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveHundredChangedKeys, memory, &Memory)->Unit(benchmark::kMicrosecond);

// The sinking board of game 2 writes its position every frame.
void BM_CommitOneChangedKey(benchmark::State& state, engine::Durability durability) {
    BenchStore store(state, &SqliteIn);
    if (!store.ready()) return;
    float position = 0;
    for (auto _ : state) {
        engine::PlayerPrefs::SetFloat("LocalData_bench_pos", position += 0.25f);
        if (durability == engine::Durability::PowerCut) engine::PlayerPrefs::RequestDurableSave();
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("save failed");
    }
}

constexpr const char* kFrameEnd = "BM_CommitOneChangedKey/frame_end";
constexpr const char* kFlushed = "BM_CommitOneChangedKey/flushed";

BENCHMARK_CAPTURE(BM_CommitOneChangedKey, frame_end, engine::Durability::ProcessCrash)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CommitOneChangedKey, flushed, engine::Durability::PowerCut)
    ->Unit(benchmark::kMicrosecond);

// The console report, then the ratio of the two single-key commits when both ran.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto frameEnd = times_.find(kFrameEnd);
        const auto flushed = times_.find(kFlushed);
        if (frameEnd == times_.end() || flushed == times_.end() || frameEnd->second <= 0) return;
        GetOutputStream() << "one-key commit: the frame-end one is " << std::fixed << std::setprecision(1)
                          << flushed->second / frameEnd->second << "x cheaper than the flushed one\n";
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
