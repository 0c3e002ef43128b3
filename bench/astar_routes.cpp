// Route finding on random boards the size of game 1 (and larger): 10,000 searches between random
// open cells of grids with a quarter of their cells walled.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "foundation/pathfinding/AStar.h"

namespace {

struct Search {
    AVec2 from, to;
};

void BM_AStarRoutes(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    constexpr int kRoutes = 10000;
    std::mt19937 rng(7);
    Grid grid(size, size);
    std::vector<AVec2> open;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            bool walk = rng() % 4 != 0;
            grid.setWalk(x, y, walk);
            if (walk) open.push_back({x, y});
        }
    std::vector<Search> searches;
    for (int i = 0; i < kRoutes; ++i) searches.push_back({open[rng() % open.size()], open[rng() % open.size()]});
    AStar finder(grid, DiagonalMovement::NEVER, HeuristicType::MANHATTAN);
    size_t found = 0;
    for (auto _ : state)
        for (const Search& s : searches) found += finder.Find(s.from, s.to).empty() ? 0 : 1;
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kRoutes);
}
BENCHMARK(BM_AStarRoutes)->Arg(7)->Arg(14)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
