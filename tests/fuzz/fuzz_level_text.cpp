// The game-3 level text: the parser on any bytes, and a board started from every text that parses
// for a square board, with a drag across it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/harness.h"
#include "foundation/config/Configs.h"
#include "games/line_connect/model/G3BoardGenerator.h"
#include "games/line_connect/model/G3LevelText.h"

namespace {

constexpr int kLevelId = 39999;

void PlayBoard(const std::string& maps, int side) {
    static engine::testing::Harness harness;
    LevelModel level;
    level.ID = kLevelId;
    level.Next = kLevelId;
    level.G003 = 301;
    level.Row = level.Col = side;
    level.Target = 12;
    level.Maps = maps;
    Configs::TG00301.Set(std::to_string(kLevelId), level);
    auto* model = engine::GameObject::Create("G3")->AddComponent<G3BoardGenerator>();
    if (model->StartNewGame(kLevelId)) {
        const float step = G3BoardGenerator::MAP_WIDTH / side;
        auto at = [&](int cell) {
            return engine::Vector2{-G3BoardGenerator::MAP_WIDTH / 2 + step * (cell % side + 0.5f),
                                   G3BoardGenerator::MAP_HEIGHT / 2 - step * (cell / side + 0.5f)};
        };
        // From every cell, a press and a drag snaking over the whole board, as a wild player would.
        for (int start = 0; start < side * side; ++start) {
            int ref = model->CheckClickPos(at(start));
            for (int row = 0; row < side && ref != -1; ++row)
                for (int i = 0; i < side; ++i) {
                    const int cell = row * side + (row % 2 ? side - 1 - i : i);
                    if (int moved = model->CheckDropPos(ref, at(cell)); moved != -1) ref = moved;
                }
            model->CheckUpPos(at(side * side - 1));
        }
        model->CheckIsVictory();
    }
    engine::DestroyImmediate(model->gameObject());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<G3LevelText::Pair> pairs;
    std::string error;
    for (int side = 1; side <= 10; ++side) {
        if (!G3LevelText::Parse(text, side * side, 12, pairs, error)) continue;
        PlayBoard(text, side);
    }
    return 0;
}
