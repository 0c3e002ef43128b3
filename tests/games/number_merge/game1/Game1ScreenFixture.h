// The game-1 screen played the way a player plays it: the main scene loaded headless, "Prefabs/G001"
// made in its page area on a seeded board, and pointer input scripted onto the cells and tiles.
// Headless pictures go to the temp folder "trio-screens" for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/data/store.h"
#include "engine/data/templates.h"
#include "engine/input/scripted_input.h"
#include "engine/render/display.h"
#include "engine/text/format.h"
#include "foundation/ads/AdNetwork.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/events/GameHost.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "games/number_merge/game1/Game1Manager.h"
#include "tests/foundation/MainSceneFixture.h"

// The game list as a running game sees it.
class FakeGameHost : public GameHost {
  public:
    void HideTopBtn() override { ++hidden; }
    int hidden = 0;
};

class Game1ScreenTest : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        // Continues paid live in the process's memory, not in the store.
        GM::GetInstance().ResetConsumeCount();
        tokens = 0;
        Game1DataLoader::SetTokenDefHook = [this] { ++tokens; };
        GlobalEventHandle::OnClickPageButtonHandle += {this, "pages", [this](const std::string& page, int) {
                                                           pages.push_back(page);
                                                       }};
    }
    void TearDown() override {
        Game1DataLoader::SetTokenDefHook = nullptr;
        MainSceneTest::TearDown();
        engine::Runtime::Get().Reset();
        display.reset();
    }

    // A headless display for pictures; call before Open.
    void WithDisplay() {
        std::string error;
        engine::Display::Options options;
        options.headless = true;
        options.width = 450;
        options.height = 800;
        display = engine::Display::Open(options, error);
        ASSERT_TRUE(display) << error;
        std::filesystem::create_directories(folder);
    }
    void Shot(const std::string& name) {
        ASSERT_TRUE(display);
        display->Render();
        EXPECT_TRUE(display->Screenshot(folder / (name + ".png")));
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
        engine::GameObject* pages = engine::FindObjectOfType<engine::Canvas>()->gameObject()->Find("Pages");
        ASSERT_TRUE(pages);
        screen = engine::Templates::Instantiate("Prefabs/G001", pages);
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
    static engine::GameObject* TopDialog() {
        return DialogManager::Instance() ? DialogManager::Instance()->Top() : nullptr;
    }

    engine::GameObject* screen = nullptr;
    Game1DataLoader* model = nullptr;
    Game1Manager* manager = nullptr;
    int tokens = 0;
    std::vector<std::string> pages;
    std::unique_ptr<engine::Display> display;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "trio-screens";
};

// A board without two equal neighbours anywhere, row 0 first; 1 to 5 five times each, but for the
// top right cell, the only 6.
inline const char* kQuietBoard = "1,2,3,4,5,"
                                 "3,4,5,1,2,"
                                 "5,1,2,3,4,"
                                 "2,3,4,5,1,"
                                 "4,5,1,2,6";
