// Whole game-1 moves through the board model (the chain played out as the screen would), seeded:
// in memory, with the SQLite store saved after every move, and the save alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/game_bench.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/store.h"
#include "engine/testing/harness.h"
#include "foundation/profile/Constant.h"
#include "games/number_merge/game1/Game1DataLoader.h"

namespace {

// A fixed count, together with the fixed seed, makes each variant play the same number of moves
// from the same random start.
constexpr int kMoves = 10000;

// Selects what is timed: the move alone, the move with its save, or the save alone with the move
// played while the clock is stopped.
enum class Store { Memory, SqliteSaveEachMove, SqliteTimeSaveOnly };

// Stands in for the screen: the model's events queue the step that would follow an animation, and
// Move runs the queue until the chain is over.
class Game1Bench {
  public:
    explicit Game1Bench(const std::string& sqliteFile) {
        // The file is opened before the managers and the model are set up, so the settings written
        // below go to it. An empty name leaves the current store in place.
        if (!sqliteFile.empty()) engine::PlayerPrefs::Open(engine::MakeSqliteBackend(sqliteFile));
        ok = game_bench::FreshManagers();
        engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_0102, 1);
        engine::Random::InitState(20240601);
        m = engine::GameObject::Create("G001")->AddComponent<Game1DataLoader>();
        m->Open();
        // The step is queued, not run here, so it starts after the model call that raised the
        // event has returned. A long chain therefore does not nest one call inside another.
        m->DoDeleteHandle += {this, "merge", [this](const std::vector<int>&, int) {
                                  pending.push_back([this] {
                                      m->AddLife();
                                      m->Down();
                                  });
                              }};
        m->DoDropHandle += {this, "drop", [this](const std::vector<sDropData>&, const std::vector<int>&) {
                                pending.push_back([this] {
                                    m->SetIsPlaying(false);
                                    m->AutoDelete();
                                });
                            }};
        m->OnUseHeartHandle = [this](int) {
            pending.push_back([this] {
                m->SetHeartIndex(-1);
                m->AutoDelete();
            });
        };
    }

    // A finished game gets its life refilled first, so the run can go on for all its moves on one
    // model.
    void Move() {
        if (m->IsGameOver()) m->FillLife(false);
        const int cell = engine::Random::Range(0, Game1DataLoader::kCellCount);
        m->AddNumber(cell, m->GetBlood());
        m->Delete(cell);
        while (!pending.empty()) {
            // The step is moved out and popped before it runs, because it may append to the same
            // queue. For example, a merge step calls Down; if that raises a drop, the drop's step
            // is queued and this loop picks it up next.
            auto step = std::move(pending.front());
            pending.pop_front();
            step();
        }
    }

    bool ok = false;
    Game1DataLoader* m = nullptr;
    std::deque<std::function<void()>> pending;
};

void BM_Game1Moves(benchmark::State& state, Store store) {
    engine::testing::Harness harness;
    std::string folder;
    if (store != Store::Memory) {
        folder = (std::filesystem::temp_directory_path() / "game1-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) {
            state.SkipWithError("no temporary folder");
            return;
        }
    }
    {
        // An empty folder name marks the memory variant, which passes no file. The inner block
        // ends the bench object before the store is replaced below.
        Game1Bench game(folder.empty() ? "" : folder + "/prefs.db");
        if (!game.ok) state.SkipWithError("tables did not load");
        for (auto _ : state) {
            if (store == Store::SqliteTimeSaveOnly) {
                state.PauseTiming();
                game.Move();
                state.ResumeTiming();
            } else {
                game.Move();
            }
            // In the save-only variant the clock is running again by now, so this call is what
            // gets timed. The memory variant stops at the first test and saves nothing.
            if (store != Store::Memory && !engine::PlayerPrefs::Save()) state.SkipWithError("save failed");
        }
        state.SetItemsProcessed(state.iterations());
        state.counters["score"] = game.m->Score();
    }
    // Moves the preferences off the database file before its folder is deleted, and leaves the
    // next benchmark a memory store.
    engine::PlayerPrefs::Open(engine::MakeMemoryBackend());
    if (!folder.empty()) std::filesystem::remove_all(folder);
}

BENCHMARK_CAPTURE(BM_Game1Moves, memory, Store::Memory)->Iterations(kMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Game1Moves, sqlite_save_each_move, Store::SqliteSaveEachMove)
    ->Iterations(kMoves)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Game1Moves, sqlite_save_only, Store::SqliteTimeSaveOnly)
    ->Iterations(kMoves)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
