// A fresh headless runtime with the shipped tables and the profile, progress and task managers made
// anew; a game-2 model on its own object; boards written as pictures (row 6 first); and a driver
// that plays the screen's half of the chain at once (merge end -> Down, fall end -> AutoDelete).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/store.h"
#include "engine/text/format.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "foundation/progress/AchiveData.h"
#include "foundation/progress/TaskData.h"
#include "games/number_merge/game2/G2BoardGenerator.h"
#include "tests/foundation/FoundationTest.h"

class Game2Test : public FoundationTest {
  protected:
    void SetUp() override {
        FoundationTest::SetUp();
        AchiveData::Initialize();
        TaskData::Initialize();
        G2BoardGenerator::SetTokenDefHook = nullptr;
    }
    void TearDown() override {
        FoundationTest::TearDown();
        G2BoardGenerator::SetTokenDefHook = nullptr;
    }

    G2BoardGenerator* OpenModel() {
        auto* model = engine::GameObject::Create("G002")->AddComponent<G2BoardGenerator>();
        model->Open();
        return model;
    }
    static void GuideDone() { engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_02, 1); }
    // Stores a run as the model would have left it.
    static void StoreRun(const std::string& board, const std::string& launcher, int score = 0, int gameId = 2) {
        engine::PlayerPrefs::SetString(Constant::LOCAL_OLDGAME, board);
        engine::PlayerPrefs::SetString(Constant::LOCAL_OLDLIFE, launcher);
        GM::GetInstance().SaveScore(2, score);
        GM::GetInstance().SetSavedGameID(gameId);
    }
    static int Achive(int type) { return AchiveData::GetInstance().Get(type).value; }
    static int Task(int id) { return TaskData::GetInstance().Get(id).value; }
};

// A board as seven lines of five cells, the top row (6) first; "." is an empty cell.
inline G2BoardGenerator::Board BoardFromPicture(const std::string& picture) {
    G2BoardGenerator::Board board{};
    std::istringstream in(picture);
    for (int r = G2BoardGenerator::kTopRow; r >= 0; --r)
        for (int c = 0; c < G2BoardGenerator::CONSTANT_MAP_COL; ++c) {
            std::string cell;
            in >> cell;
            board[r][c] = cell == "." || cell.empty() ? 0 : std::stoi(cell);
        }
    return board;
}

inline void SetBoard(G2BoardGenerator* m, const std::string& picture) {
    const auto board = BoardFromPicture(picture);
    for (int i = 0; i < G2BoardGenerator::kCellCount; ++i)
        m->setNumber(i, board[G2BoardGenerator::GetRow(i)][G2BoardGenerator::GetCol(i)]);
}

// The 35 cells as a saved board line.
inline std::string BoardLine(const std::string& picture) {
    const auto board = BoardFromPicture(picture);
    std::vector<std::string> cells;
    for (int i = 0; i < G2BoardGenerator::kCellCount; ++i)
        cells.push_back(std::to_string(board[G2BoardGenerator::GetRow(i)][G2BoardGenerator::GetCol(i)]));
    return engine::Join(cells, ",");
}

class Game2ChainDriver {
  public:
    explicit Game2ChainDriver(G2BoardGenerator* model) : m(model) {
        m->DoDeleteHandle += {this, "delete", [this](const std::vector<int>& list, int index) {
                                  merges.push_back({list, index});
                                  pending.push_back([this] { m->Down(); });
                              }};
        m->DoDropHandle += {this, "drop", [this](const std::vector<sDropData>& d, const std::vector<int>&) {
                                drops.push_back(d);
                                pending.push_back([this] {
                                    m->SetIsPlaying(false);
                                    m->AutoDelete();
                                });
                            }};
        m->DoNullDelete += {this, "null", [this] { ++nullDeletes; }};
    }
    ~Game2ChainDriver() {
        if (!alive) return;
        m->DoDeleteHandle -= {this, "delete", {}};
        m->DoDropHandle -= {this, "drop", {}};
        m->DoNullDelete -= {this, "null", {}};
    }

    // One shot as the screen plays it: the number lands, the next one is drawn, the chain runs out.
    // Returns the landing row (-1: a full column, nothing happened).
    int Shoot(int col) {
        const int row = m->AddBock(col);
        if (row < 0) return row;
        m->AddLife();
        m->Delete(G2BoardGenerator::GetIndex(row, col));
        while (!pending.empty()) {
            auto step = pending.front();
            pending.pop_front();
            step();
        }
        return row;
    }

    G2BoardGenerator* m;
    engine::Ref<G2BoardGenerator> alive{m};
    std::deque<std::function<void()>> pending;
    std::vector<std::pair<std::vector<int>, int>> merges;
    std::vector<std::vector<sDropData>> drops;
    int nullDeletes = 0;
};
