// A fresh headless runtime with the shipped tables and the profile, progress and task managers made
// anew; a game-1 model on its own object; and a driver that plays the screen's half of the chain
// (merge end -> AddLife + Down, drop end -> AutoDelete, heart end -> AutoDelete) at once.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/store.h"
#include "engine/testing/harness.h"
#include "engine/text/format.h"
#include "foundation/progress/AchiveData.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/progress/TaskData.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "tests/foundation/FoundationTest.h"

class Game1Test : public FoundationTest {
  protected:
    void SetUp() override {
        FoundationTest::SetUp();
        AchiveData::Initialize();
        TaskData::Initialize();
        Game1DataLoader::SetTokenDefHook = nullptr;
    }
    void TearDown() override {
        FoundationTest::TearDown();
        Game1DataLoader::SetTokenDefHook = nullptr;
    }

    // A model whose opening has not run yet.
    Game1DataLoader* MakeModel() {
        return engine::GameObject::Create("G001")->AddComponent<Game1DataLoader>();
    }
    Game1DataLoader* OpenModel() {
        Game1DataLoader* model = MakeModel();
        model->Open();
        return model;
    }
    // Stores a run of game 1 as the screen would have left it.
    static void StoreRun(const std::string& board, const std::string& life, int score = 0, int gameId = 1) {
        engine::PlayerPrefs::SetString(Constant::LOCAL_OLDGAME, board);
        engine::PlayerPrefs::SetString(Constant::LOCAL_OLDLIFE, life);
        GM::GetInstance().SaveScore(1, score);
        GM::GetInstance().SetSavedGameID(gameId);
    }
    static void GuideDone() { engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_0102, 1); }

    static std::string BoardLine(const Game1DataLoader& m) {
        std::vector<std::string> cells;
        for (int i = 0; i < Game1DataLoader::kCellCount; ++i) cells.push_back(std::to_string(m.GetNumber(i)));
        return engine::Join(cells, ",");
    }
    static std::string LifeLine(const Game1DataLoader& m) {
        std::vector<std::string> slots;
        for (int v : m.BloodList()) slots.push_back(std::to_string(v));
        return engine::Join(slots, ",");
    }
    // The store holds exactly the model's run.
    static void ExpectSaved(const Game1DataLoader& m) {
        EXPECT_EQ(GM::GetInstance().GetSavedGameMap(), BoardLine(m));
        EXPECT_EQ(GM::GetInstance().GetSavedLife(), LifeLine(m));
        EXPECT_EQ(GM::GetInstance().GetScore(1), m.Score());
    }
    static int Achive(int type) { return AchiveData::GetInstance().Get(type).value; }
    static int Task(int id) { return TaskData::GetInstance().Get(id).value; }

};

// The fixed first board as a saved line.
inline const char* kFirstBoardLine = "4,1,1,5,5,1,3,2,4,2,3,2,1,2,1,3,2,1,2,3,5,4,5,3,2";

class ChainDriver {
  public:
    explicit ChainDriver(Game1DataLoader* model) : m(model) {
        m->DoDeleteHandle += {this, "delete", [this](const std::vector<int>& list, int index) {
                                  deletes.push_back({list, index});
                                  last = 'D';
                                  if (onDelete) onDelete(list, index);
                                  pending.push_back([this] {
                                      m->AddLife();
                                      Before();
                                      m->Down();
                                  });
                              }};
        m->DoDropHandle += {this, "drop", [this](const std::vector<sDropData>& d, const std::vector<int>& n) {
                                drops.push_back({d, n});
                                last = 'R';
                                if (onDrop) onDrop(d, n);
                                pending.push_back([this] {
                                    m->SetIsPlaying(false);
                                    Before();
                                    m->AutoDelete();
                                });
                            }};
        m->OnUseHeartHandle = [this](int cell) {
            hearts.push_back(cell);
            last = 'H';
            pending.push_back([this] {
                m->SetHeartIndex(-1);
                Before();
                m->AutoDelete();
            });
        };
    }
    ~ChainDriver() {
        if (!alive) return;
        m->DoDeleteHandle -= {this, "delete", {}};
        m->DoDropHandle -= {this, "drop", {}};
        m->OnUseHeartHandle = nullptr;
    }

    // One move as the screen plays it: the front life lands on the cell and the chain runs out.
    void Move(int cell) {
        last = 0;
        const int value = m->GetBlood();
        m->AddNumber(cell, value);
        Before();
        m->Delete(cell);
        Drain();
    }
    void Drain() {
        while (!pending.empty()) {
            auto step = pending.front();
            pending.pop_front();
            step();
        }
    }
    // The board before the model call that raised the current event.
    const Game1DataLoader::Board& before() const { return before_; }

    Game1DataLoader* m;
    engine::Ref<Game1DataLoader> alive{m};
    std::deque<std::function<void()>> pending;
    std::vector<std::pair<std::vector<int>, int>> deletes;
    std::vector<std::pair<std::vector<sDropData>, std::vector<int>>> drops;
    std::vector<int> hearts;
    char last = 0;  // the latest event: 'D'elete, d'R'op or 'H'eart
    std::function<void(const std::vector<int>&, int)> onDelete;
    std::function<void(const std::vector<sDropData>&, const std::vector<int>&)> onDrop;

  private:
    void Before() { before_ = m->Map(); }
    Game1DataLoader::Board before_{};
};
