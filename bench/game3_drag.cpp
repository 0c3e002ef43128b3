// The game-3 board model for one drag on a 10 x 10 board: a press on an end point, 100 drag steps
// (one route search each, as the view makes one per held frame) and the release. The finger snakes
// forward through seven and a half rows, taking over a line drawn across its way, then runs back over its own
// line, so the steps add, take over and shorten.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/harness.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/GM.h"
#include "games/line_connect/model/G3BoardGenerator.h"

namespace {

constexpr int kSide = 10;
constexpr int kLevel = 39901;

// Colour r + 1 fills row r, with its end points in the first and last column.
LevelModel RowsLevel() {
    std::string maps = "[";
    for (int i = 0; i < kSide * kSide; ++i) {
        const int row = i / kSide, col = i % kSide;
        const int order = col == 0 || col == kSide - 1 ? 0 : col;
        maps += (i ? ",[" : "[") + std::to_string(row + 1) + "," + std::to_string(order) + "]";
    }
    maps += "]";
    return {kLevel, 0, 1, 301, kSide, kSide, kSide, maps, 0};
}

// The free columns 1..8, row by row in a snake, 60 cells forward and 40 back.
std::vector<int> FingerPath() {
    std::vector<int> snake;
    for (int row = 0; snake.size() < 60; ++row)
        for (int k = 1; k < kSide - 1 && snake.size() < 60; ++k)
            snake.push_back(row * kSide + (row % 2 == 0 ? k : kSide - 1 - k));
    std::vector<int> path = snake;
    for (int k = 0; k < 40; ++k) path.push_back(snake[snake.size() - 2 - k]);
    return path;
}

engine::Vector2 At(const G3BoardGenerator& model, int idx) {
    const int r = idx / kSide, c = idx % kSide;
    return {c * model.Cell_width() + model.Cell_width() / 2 - 282.5f,
            282.5f - r * model.Cell_height() - model.Cell_height() / 2};
}

// Cells on the line that starts at `head`, head included.
int LineLength(G3BoardGenerator& model, int head) {
    Color_Node* cur = model.GetNode(head);
    int length = 1;
    for (; cur->next != cur->index; ++length) cur = model.GetNode(cur->next);
    return length;
}

int Drag(G3BoardGenerator& model, int from, const std::vector<int>& cells) {
    int ref = model.CheckClickPos(At(model, from));
    for (int cell : cells)
        if (int r = model.CheckDropPos(ref, At(model, cell)); r != -1) ref = r;
    model.CheckUpPos(At(model, cells.back()));
    return ref;
}

void BM_Game3Drag100Steps(benchmark::State& state) {
    engine::testing::Harness harness;
    Configs::TG00301.Set(std::to_string(kLevel), RowsLevel());
    GM::GetInstance().Init();
    auto* model = engine::GameObject::Create("G00301")->AddComponent<G3BoardGenerator>();
    const std::vector<int> path = FingerPath();
    const std::vector<int> across = {41, 42, 43, 44, 45, 46, 47, 48};  // row 4's own line, in the way
    model->StartNewGame(kLevel);
    Drag(*model, 40, across);
    Drag(*model, 0, path);
    if (LineLength(*model, 0) != 21 || LineLength(*model, 40) != 1) state.SkipWithError("the drag drew something else");
    for (auto _ : state) {
        state.PauseTiming();
        model->StartNewGame(kLevel);
        Drag(*model, 40, across);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Drag(*model, 0, path));
    }
}

BENCHMARK(BM_Game3Drag100Steps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
