// The game-1 screen played the way a player plays it: "Prefabs/G001" made in the main scene's page
// area on a seeded board, and pointer input scripted onto the cells and tiles.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/component.h"
#include "engine/data/store.h"
#include "engine/data/templates.h"
#include "engine/input/scripted_input.h"
#include "engine/text/format.h"
#include "foundation/ads/AdNetwork.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "games/number_merge/game1/Game1Manager.h"
#include "tests/games/number_merge/ScreenFixture.h"

class Game1ScreenTest : public NumberMergeScreenTest {
  protected:
    void SetUp() override {
        NumberMergeScreenTest::SetUp();
        tokens = 0;
        Game1DataLoader::SetTokenDefHook = [this] { ++tokens; };
    }
    void TearDown() override {
        Game1DataLoader::SetTokenDefHook = nullptr;
        NumberMergeScreenTest::TearDown();
    }

    // A saved run the model resumes, with the first-run guide done unless asked otherwise.
    static void StoreRun(const std::string& board, const std::string& life, int score = 0) {
        engine::PlayerPrefs::SetString(Constant::LOCAL_OLDGAME, board);
        engine::PlayerPrefs::SetString(Constant::LOCAL_OLDLIFE, life);
        GM::GetInstance().SaveScore(1, score);
        GM::GetInstance().SetSavedGameID(1);
    }
    static void GuideDone() { engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_0102, 1); }

    void Open() {
        screen = MakeScreen("Prefabs/G001");
        ASSERT_TRUE(screen);
        harness.Step(2);
        model = screen->GetComponent<Game1DataLoader>();
        manager = screen->GetComponent<Game1Manager>();
        ASSERT_TRUE(model && manager);
    }

    // Where a cell's view sits now, in canvas units.
    engine::Vector2 Cell(int index) const {
        engine::Transform* board = screen->Find("gameBox")->transform();
        return board->TransformPoint(G1Block::CellPosition(index)).xy();
    }
    engine::Vector2 FrontTile() const { return manager->LifeTile(0)->transform()->position().xy(); }

    // Plays the script, then lets the chain run out (at most `seconds`).
    void Play(engine::ScriptedInput& in, float seconds = 6) {
        for (int i = 0; i < 600 && !in.done(); ++i) harness.Step();
        Settle(seconds);
    }
    void Settle(float seconds = 6) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            harness.Step();
            if (!model->IsPlaying() && model->HeartIndex() == -1 && i > 70) break;
        }
    }
    void TapCell(int index) {
        engine::ScriptedInput in;
        in.Tap(Cell(index));
        Play(in);
    }
    // Drags the front tile so that it floats over the cell, and lets go.
    void DragToCell(int index) {
        engine::ScriptedInput in;
        engine::Vector2 target = Cell(index);
        target.y -= 100;
        in.Press(FrontTile()).DragTo(target, 8).Release();
        Play(in);
    }
    void TapProp(int prop) {
        engine::ScriptedInput in;
        in.Tap(engine::Format("Canvas/Pages/G001/img_pros/item{0}", prop));
        for (int i = 0; i < 10; ++i) harness.Step();
        (void)in;
    }
    std::string Board() const {
        std::vector<std::string> cells;
        for (int i = 0; i < Game1DataLoader::kCellCount; ++i) cells.push_back(std::to_string(model->GetNumber(i)));
        return engine::Join(cells, ",");
    }
    // The views show the model's board, one view a cell, each at its place.
    void ExpectViewsMatchModel() const {
        for (int i = 0; i < Game1DataLoader::kCellCount; ++i) {
            G1Block* block = manager->BlockAt(i);
            ASSERT_TRUE(block) << "cell " << i;
            EXPECT_EQ(block->Number(), model->GetNumber(i)) << "cell " << i;
            EXPECT_EQ(block->Index(), i);
            EXPECT_TRUE(block->gameObject()->activeInHierarchy()) << "cell " << i;
            engine::Vector3 at = block->transform()->localPosition();
            EXPECT_NEAR(at.x, G1Block::CellPosition(i).x, 0.5f) << "cell " << i;
            EXPECT_NEAR(at.y, G1Block::CellPosition(i).y, 0.5f) << "cell " << i;
        }
    }
    engine::GameObject* screen = nullptr;
    Game1DataLoader* model = nullptr;
    Game1Manager* manager = nullptr;
    int tokens = 0;
};

// A board without two equal neighbours anywhere, row 0 first; 1 to 5 five times each, but for the
// top right cell, the only 6.
inline const char* kQuietBoard = "1,2,3,4,5,"
                                 "3,4,5,1,2,"
                                 "5,1,2,3,4,"
                                 "2,3,4,5,1,"
                                 "4,5,1,2,6";
