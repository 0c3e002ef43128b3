// The game-2 screen played the way a player plays it: "Prefabs/G002" made in the main scene's page
// area on a seeded board (a stored run, and a number table that deals what a case needs), and
// pointer input scripted onto the board's columns, the launcher and the buttons.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/store.h"
#include "engine/input/scripted_input.h"
#include "engine/text/format.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "games/number_merge/game2/G2BoardGenerator.h"
#include "games/number_merge/game2/Game2Manager.h"
#include "tests/games/number_merge/ScreenFixture.h"
#include "tests/games/number_merge/game2/Game2Fixture.h"

class Game2ScreenTest : public NumberMergeScreenTest {
  protected:
    void SetUp() override {
        NumberMergeScreenTest::SetUp();
        tokens = 0;
        G2BoardGenerator::SetTokenDefHook = [this] { ++tokens; };
    }
    void TearDown() override {
        G2BoardGenerator::SetTokenDefHook = nullptr;
        NumberMergeScreenTest::TearDown();
        ASSERT_TRUE(Configs::LoadConfig());
    }

    static void GuideDone() { engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_02, 1); }
    // A stored run of game 2 (the board as a picture, row 6 first) whose current number is `current`,
    // with the board sunk to `y`.
    static void StoreRun(const std::string& picture, int current, int score = 0, float y = 0) {
        engine::PlayerPrefs::SetString(Constant::LOCAL_OLDGAME, BoardLine(picture));
        engine::PlayerPrefs::SetString(Constant::LOCAL_OLDLIFE, engine::Format("0,0,{0},0,0", current));
        engine::PlayerPrefs::SetFloat(Constant::LOCAL_OLDPOSX, 0);
        engine::PlayerPrefs::SetFloat(Constant::LOCAL_OLDPOSY, y);
        GM::GetInstance().SaveScore(2, score);
        GM::GetInstance().SetSavedGameID(2);
    }
    // From now on every number drawn is `number`.
    static void DealOnly(int number) {
        Configs::TLifes2.Clear();
        Configs::TLifes2.Set("1", TLife{1, number, 1});
    }

    void Open() {
        screen = MakeScreen("Prefabs/G002");
        ASSERT_TRUE(screen);
        harness.Step(2);
        model = screen->GetComponent<G2BoardGenerator>();
        manager = screen->GetComponent<Game2Manager>();
        ASSERT_TRUE(model && manager);
    }
    engine::Transform* Map() const { return screen->Find("board_area/board/map")->transform(); }
    // Where a cell's view sits now, in canvas units.
    engine::Vector2 Cell(int index) const { return Map()->TransformPoint(G2Block::CellPosition(index)).xy(); }
    // A point on the board area above the column's top cell.
    engine::Vector2 Column(int col) const {
        const float top = screen->Find("board_area")->transform()->GetWorldCorners()[1].y;
        return {Cell(col).x, top - 80};
    }
    engine::Vector2 Slot(int slot) const {
        return screen->Find(engine::Format("launcher/slot{0}", slot))->transform()->position().xy();
    }

    void Settle(float seconds = 4) {
        const int frames = static_cast<int>(seconds * 60);
        int idle = 0;
        for (int i = 0; i < frames && idle < 40; ++i) {
            harness.Step();
            idle = model->IsPlaying() || manager->IsBack() ? 0 : idle + 1;
        }
    }
    void Play(engine::ScriptedInput& in, float seconds = 4) {
        for (int i = 0; i < 600 && !in.done(); ++i) harness.Step();
        Settle(seconds);
    }
    void Shoot(int col) {
        engine::ScriptedInput in;
        in.Tap(Column(col));
        Play(in);
    }
    void Press(engine::GameObject* button) {
        engine::ScriptedInput in;
        in.Tap(button->transform()->position().xy());
        harness.Step(4);
    }
    void TapProp(int prop) { Press(screen->Find(engine::Format("img_pros/item{0}", prop))); }

    std::string Board() const {
        std::vector<std::string> cells;
        for (int i = 0; i < G2BoardGenerator::kCellCount; ++i) cells.push_back(std::to_string(model->GetNumber(i)));
        return engine::Join(cells, ",");
    }
    // The views show the model's board, one view a filled cell, each at its place.
    void ExpectViewsMatchModel() const {
        for (int i = 0; i < G2BoardGenerator::kCellCount; ++i) {
            G2Block* block = manager->BlockAt(i);
            if (model->GetNumber(i) == 0) {
                EXPECT_FALSE(block) << "cell " << i;
                continue;
            }
            ASSERT_TRUE(block) << "cell " << i;
            EXPECT_EQ(block->Number(), model->GetNumber(i)) << "cell " << i;
            EXPECT_EQ(block->Index(), i);
            EXPECT_TRUE(block->gameObject()->activeInHierarchy()) << "cell " << i;
            engine::Vector3 at = block->transform()->localPosition();
            EXPECT_NEAR(at.x, G2Block::CellPosition(i).x, 0.5f) << "cell " << i;
            EXPECT_NEAR(at.y, G2Block::CellPosition(i).y, 0.5f) << "cell " << i;
        }
    }
    float BoardY() const { return Map()->anchoredPosition.y; }

    engine::GameObject* screen = nullptr;
    G2BoardGenerator* model = nullptr;
    Game2Manager* manager = nullptr;
    int tokens = 0;
};

// An empty board as a picture.
inline const char* kEmptyBoard = "";
