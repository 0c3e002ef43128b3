/*
 * Drives the game list of the home screen with scripted taps, swipes and the back key, and checks
 * what each way of starting, leaving or resuming a game leaves on screen. Most tests do one action
 * and then call one of two shared expectations, for a running game or for the visible list.
 * Tutorial flags go into PlayerPrefs before the tap that depends on them, and a game left by an
 * earlier run is written by the Prepare overrides. The cards sit on a paged view, so the tests
 * swipe to another page before they tap the cards of games 2 and 3.
 */
#include <gtest/gtest.h>

#include "engine/data/store.h"
#include "foundation/widgets/PageView.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/dialogs/Pause.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/Constant.h"
#include "games/line_connect/model/G3BoardGenerator.h"
#include "games/number_merge/game1/Game1DataLoader.h"
#include "games/number_merge/game2/G2BoardGenerator.h"
#include "tests/home/HomeFixture.h"
#include "tests/home/HomeProbes.h"

namespace {

constexpr const char* kList = "home/panel_content/gamelist/list";
constexpr const char* kContent = "home/panel_content/gamelist/content";
constexpr const char* kCards = "home/panel_content/gamelist/list/view/content/";

class LauncherTest : public HomeTest {
protected:
    // A game shows: its screen in the content area, the list hidden, the top buttons over it and
    // the side controls away.
    void ExpectGameShown(int id) {
        EXPECT_EQ(GM::GetInstance().GameId(), id);
        EXPECT_TRUE(Shown(kContent));
        EXPECT_FALSE(Shown(kList));
        EXPECT_TRUE(Shown("home/panel_content/gamelist/return"));
        EXPECT_TRUE(Shown("home/panel_content/gamelist/video"));
        // The next line dereferences the screen, so a null one has to stop here. ASSERT leaves
        // just this helper; the calling test goes on.
        ASSERT_NE(list()->GameScreen(id), nullptr);
        EXPECT_TRUE(list()->GameScreen(id)->activeInHierarchy());
        ExpectControlsAtRest(false);
    }
    void ExpectListShown() {
        EXPECT_TRUE(Shown(kList));
        EXPECT_FALSE(Shown(kContent));
        EXPECT_FALSE(Shown("home/panel_content/gamelist/return"));
        EXPECT_FALSE(Shown("home/panel_content/gamelist/video"));
        EXPECT_EQ(home()->CurBtnType(), "main");
    }
    // Swipes the cards to page `page` (from the one shown) and waits for the snap.
    void SwipeTo(int page) {
        // Each page is a 300 unit drag, to the left for a higher page: one step forward moves the
        // pointer from x 360 to 60, one step back to 660.
        engine::Vector2 from{360, 700};
        int steps = page - gameView()->PageIdx();
        input.Press(from).DragTo({360.f - 300.f * static_cast<float>(steps), 700}, 6).Release();
        harness.Step(10);
        harness.StepSeconds(1.5f);
    }
    PageView* gameView() { return Find("home/panel_content/gamelist/list/view")->GetComponent<PageView>(); }
    // Leaves a running game through the pause dialog: the return button opens it, and its home
    // button leads back to the list.
    void GoHomeFromPause() {
        Tap("home/panel_content/gamelist/return", 0.4f);
        ASSERT_NE(DialogManager::Instance()->Top(), nullptr);
        Tap("DialogLayer/mask/pause/home", 0.6f);
    }
};

TEST_F(LauncherTest, GameOneThroughItsTutorialOnceThenStraightIn) {
    // No guide flag is stored yet, so the card opens the tutorial page instead of the game.
    Tap(std::string(kCards) + "game1/card/play");
    EXPECT_EQ(home()->CurBtnType(), "G00103");
    ASSERT_NE(home()->Page("G00103"), nullptr);

    Tap("home/panel_content/G00103/button");  // the tutorial's skip
    harness.Step();
    ExpectGameShown(1);
    EXPECT_EQ(home()->CurBtnType(), "main");
    // Kept to compare with the screen of the second start, which must be the same object.
    engine::GameObject* screen = list()->GameScreen(1);
    EXPECT_EQ(screen->parent(), Find(kContent));
    EXPECT_NE(Game1DataLoader::GetInstance(), nullptr);
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 1);

    GoHomeFromPause();
    ExpectListShown();
    ExpectControlsAtRest(true);
    EXPECT_EQ(GM::GetInstance().GameId(), 0);

    // Skipped once: the card starts the game at once, on the screen made before, with a new run.
    Game1DataLoader::GetInstance()->SetScore(300);
    Tap(std::string(kCards) + "game1/card/play", 0.5f);
    ExpectGameShown(1);
    EXPECT_EQ(list()->GameScreen(1), screen);
    EXPECT_EQ(Game1DataLoader::GetInstance()->Score(), 0);
}

TEST_F(LauncherTest, AGameScreenPopsIn) {
    // With the guide flag at 1 the card skips the tutorial and starts the game directly.
    engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_01, 1);
    Tap(std::string(kCards) + "game1/card/play", 0);
    engine::Transform* content = Find(kContent)->transform();
    EXPECT_LT(content->localScale.x, 0.6f);
    harness.StepSeconds(0.3f);
    // The scale overshoots: below 0.6 at first, above 1 after 0.3 s, exactly 1 after 0.45 s. A
    // change to the animation's length moves these sample times too.
    EXPECT_GT(content->localScale.x, 1.0f);
    harness.StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(content->localScale.x, 1.0f);
}

TEST_F(LauncherTest, TheBackKeyAsksTheRunningGameAndADialogTakesItFirst) {
    engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_01, 1);
    Tap(std::string(kCards) + "game1/card/play", 0.5f);
    // The counter is static and keeps its value between tests, so it starts from 0 here.
    GameScreenProbe::returns = 0;
    BackKey();
    EXPECT_EQ(GameScreenProbe::returns, 1);
    ASSERT_NE(DialogManager::Instance()->Top(), nullptr);
    harness.StepSeconds(0.4f);
    BackKey();  // closes the pause dialog, neither returns nor quits
    EXPECT_FALSE(DialogManager::Instance()->IsShow());
    EXPECT_EQ(GameScreenProbe::returns, 1);
    EXPECT_FALSE(engine::Application::QuitRequested());
    ExpectGameShown(1);
}

TEST_F(LauncherTest, GameThreeFromItsMenuAtTheChosenLevel) {
    SwipeTo(2);
    ASSERT_EQ(gameView()->PageIdx(), 2);
    Tap(std::string(kCards) + "game3/card/play");
    EXPECT_EQ(home()->CurBtnType(), "G003");
    Tap("home/panel_content/G003/button");
    ExpectGameShown(3);
    G3BoardGenerator* model = G3BoardGenerator::GetInstance();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->HasBoard());
    EXPECT_EQ(model->CheckPoint(), 30001);
    EXPECT_FALSE(home()->Page("G003")->activeSelf());
}

TEST_F(LauncherTest, GameThreeAtALevelNotReachedStartsNothing) {
    // The event asks for the level directly, past the menu, so the refusal has to come from the
    // start itself.
    GlobalEventHandle::EmitClickPageButtonHandle("Game03", 30002);
    harness.Step(2);
    EXPECT_TRUE(harness.Logged("game 3 level 30002 not started: not reached"));
    ExpectListShown();
    // No screen object exists, so the level is checked before anything is created.
    EXPECT_EQ(list()->GameScreen(3), nullptr);
}

TEST_F(LauncherTest, GameThreeWithoutALevelShowsItsMenuNotAnEmptyBoard) {
    list()->OnClickStartGame(3);
    harness.Step(2);
    EXPECT_EQ(home()->CurBtnType(), "G003");
    EXPECT_TRUE(Shown("home/panel_content/G003"));
    EXPECT_FALSE(Shown(kContent));
    EXPECT_EQ(GM::GetInstance().GameId(), 0);
    // Unlike a refused level, this path does create the screen, but it stays hidden and its model
    // holds no board.
    ASSERT_NE(list()->GameScreen(3), nullptr);
    EXPECT_FALSE(G3BoardGenerator::GetInstance()->HasBoard());
}

TEST_F(LauncherTest, TheGameTwoCardStartsGameTwoAndAgainOnItsCachedScreen) {
    SwipeTo(0);
    ASSERT_EQ(gameView()->PageIdx(), 0);
    Tap(std::string(kCards) + "game2/card/art", 0.5f);  // a tap on the swipe view itself
    ExpectGameShown(2);
    engine::GameObject* screen = list()->GameScreen(2);
    G2BoardGenerator* model = G2BoardGenerator::GetInstance();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 2);

    GoHomeFromPause();
    ExpectListShown();
    // Leaving through the pause dialog also clears the saved id, so there is no game left to
    // resume.
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    // A leftover score shows whether the second start resets the reused model.
    model->SetScore(120);
    Tap(std::string(kCards) + "game2/card/art", 0.5f);
    ExpectGameShown(2);
    EXPECT_EQ(list()->GameScreen(2), screen);
    EXPECT_EQ(model->Score(), 0);
    // The game was left while paused, so the restart must also clear the model's pause flag.
    EXPECT_FALSE(model->IsPuase());
}

TEST_F(LauncherTest, AMissingModelOfACachedScreenFailsCleanly) {
    engine::PlayerPrefs::SetInt(Constant::LOCALDATA_GUIDEKEY_01, 1);
    Tap(std::string(kCards) + "game1/card/play", 0.5f);
    GoHomeFromPause();
    // The cached screen stays while its model is destroyed at once, before the next tap looks for
    // it.
    engine::DestroyImmediate(Game1DataLoader::GetInstance());
    Tap(std::string(kCards) + "game1/card/play", 0.6f);
    EXPECT_TRUE(harness.Logged("game 1 not restarted: its board model is missing"));
    ExpectListShown();
    ExpectControlsAtRest(true);
}

TEST_F(LauncherTest, TheReturnButtonWithNoGameBringsMain) {
    engine::GameObject* ret = Find("home/panel_content/gamelist/return");
    // With no game running the button is hidden, so the test shows it by hand to make it tappable.
    ret->SetActive(true);
    Tap("home/panel_content/gamelist/return");
    EXPECT_FALSE(ret->activeSelf());
    EXPECT_EQ(home()->CurBtnType(), "main");
}

// Seeds the store with a saved game, so that the home screen finds one to resume. Derived fixtures
// change the two fields to choose another game or level.
class SavedGameTest : public LauncherTest {
protected:
    void Prepare() override {
        engine::PlayerPrefs::SetInt(Constant::LOCAL_GAMEID, savedId);
        // The level is the third of the comma-separated values: level 99999 is stored as
        // "0,0,99999".
        engine::PlayerPrefs::SetString(Constant::LOCAL_OLDSCORE, "0,0," + std::to_string(savedLevel));
    }
    int savedId = 1;
    int savedLevel = 0;
};

TEST_F(SavedGameTest, ASavedGameIsShownAtOnceWithTheControlsAway) {
    ExpectGameShown(1);
    EXPECT_EQ(Find(kContent)->transform()->localScale.x, 1.f) << "a resumed game does not pop in";
}

class UnknownSavedLevelTest : public SavedGameTest {
protected:
    void Prepare() override {
        // The fields must be set before the base Prepare runs, because that call writes them to
        // the store.
        savedId = 3;
        savedLevel = 99999;
        SavedGameTest::Prepare();
    }
};

TEST_F(UnknownSavedLevelTest, ShowsTheListAndForgetsTheLevel) {
    EXPECT_TRUE(harness.Logged("game 3 level 99999 not started"));
    // The saved id is cleared as well, so the next start does not try the unknown level again.
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    ExpectListShown();
    ExpectControlsAtRest(true);
}

}  // namespace
