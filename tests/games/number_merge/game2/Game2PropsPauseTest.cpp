// Game 2's props, its pause dialog, a run saved mid-sink and resumed, and a new run started in the
// middle of a chain (as the game list restarts a cached game).
#include "tests/games/number_merge/game2/Game2ScreenFixture.h"

#include "engine/ui/button.h"
#include "foundation/dialogs/ToastManager.h"
#include "foundation/progress/AchiveData.h"

namespace {

// Runs game 2's screen through its props, its pause dialog, a resume from the store and a restart.
// Each case seeds a stored run, opens the screen over it and drives it with scripted taps, then
// compares the model's numbers, the block views and the profile's gems and saved run. The fixtures
// build on one another: the props fixture marks the guide as done and supplies Start, and the
// pause and resume fixtures inherit both. Start has to come first in a case that uses it, because
// the board only begins to sink after the first shot.
constexpr const char* kTwoRows = "2 4 8 16 32\n4 8 16 32 64\n8 . . . .\n16 . . . .\n. . . . .\n. . . . .\n. . . . .\n";

class Game2PropsTest : public Game2ScreenTest {
  protected:
    void SetUp() override {
        Game2ScreenTest::SetUp();
        GuideDone();
    }
    // A run on the board, started by a shot that merges nothing.
    void Start(int gems) {
        GM::GetInstance().AddDiamond(gems, false);
        // The run has to be stored before Open, which builds the screen from it. No two neighbours
        // in kTwoRows are equal, and the stored 128 goes below the 64 of column 4, so the opening
        // shot adds one block and merges nothing.
        StoreRun(kTwoRows, 128, 0, -100);
        Open();
        // The shot itself still uses the stored 128; the 256 dealt after it matches no number on
        // the board.
        DealOnly(256);
        Shoot(4);
        ASSERT_TRUE(model->IsStart());
    }
    bool BoardSinks() {
        // Moves time on by 0.3 seconds as well as answering, so the board may be lower afterwards.
        // Sinking means a falling y; a held run gives false.
        const float y = BoardY();
        harness.StepSeconds(0.3f);
        return BoardY() < y;
    }
    int Buttons() const {
        int n = 0;
        // Blocks carry a Button only while a prop waits for its target, so this count is 0 outside
        // a selection and one for each filled cell during it.
        for (int i = 0; i < G2BoardGenerator::kCellCount; ++i)
            if (manager->BlockAt(i) && manager->BlockAt(i)->GetComponent<engine::Button>()) ++n;
        return n;
    }
};

TEST_F(Game2PropsTest, APropOverBudgetShowsTheToastAndTheRunGoesOn) {
    // Prop 2 costs 200 gems, as the next case shows with 500 going to 300, so 150 is too few.
    Start(150);
    TapProp(2);
    ASSERT_EQ(ToastManager::GetInstance()->List().size(), 1u);
    EXPECT_EQ(ToastManager::GetInstance()->List()[0]->text->text, "Not enough gems!");
    EXPECT_EQ(model->CurPropId(), 0);
    EXPECT_FALSE(model->IsHeld());
    EXPECT_TRUE(BoardSinks());
    EXPECT_EQ(GM::GetInstance().Diamond(), 150);
}

TEST_F(Game2PropsTest, ASelectedPropHoldsTheRunAndActsOnTheTappedBlock) {
    Start(500);
    // Read before the prop is used, because the check below is for a rise of one and not for a
    // fixed total.
    const int used = AchiveData::GetInstance().Get(4).value;
    TapProp(2);
    EXPECT_EQ(model->CurPropId(), 2);
    EXPECT_FALSE(BoardSinks());
    EXPECT_TRUE(screen->Find("img_pros/item2/img01")->activeSelf());
    // Two full rows give 10, the 8 and 16 of column 0 make 12, and the 128 from Start makes 13.
    EXPECT_EQ(Buttons(), 13);
    ASSERT_EQ(GM::GetInstance().Diamond(), 500);  // chosen, not yet paid

    // Rows 5 and 6 go; the 8 and 16 of column 0 fall to the top.
    Press(manager->BlockAt(25)->gameObject());
    Settle();
    EXPECT_EQ(GM::GetInstance().Diamond(), 300);
    EXPECT_EQ(AchiveData::GetInstance().Get(4).value, used + 1);
    // The 128 moves too: with two rows gone it goes from row 4 to row 6, just as the 8 does in
    // column 0.
    EXPECT_EQ(Board(), BoardLine("8 . . . 128\n16 . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"));
    EXPECT_EQ(model->CurPropId(), 0);
    EXPECT_FALSE(screen->Find("img_pros/item2/img01")->activeSelf());
    EXPECT_EQ(screen->Find("img_pros/item2")->parent(), screen->Find("img_pros"));
    EXPECT_EQ(Buttons(), 0);
    EXPECT_TRUE(BoardSinks());
    ExpectViewsMatchModel();
}

TEST_F(Game2PropsTest, APropButtonAgainCancelsTheProp) {
    Start(500);
    TapProp(3);
    // A different prop's button is tapped on purpose: while prop 3 is selected it cancels the
    // selection and does not switch to prop 1.
    TapProp(1);
    EXPECT_EQ(model->CurPropId(), 0);
    harness.Step();
    EXPECT_EQ(Buttons(), 0);
    EXPECT_TRUE(BoardSinks());
    EXPECT_EQ(GM::GetInstance().Diamond(), 500);
}

class Game2PauseTest : public Game2PropsTest {
  protected:
    void SetUp() override {
        Game2PropsTest::SetUp();
        GlobalEventHandle::DoGoHome += {this, "home", [this] { ++home; }};
        // Gives the count a value to lose, so the 0 expected after Home proves a reset.
        GM::GetInstance().AddConsumeCount();
    }
    void Pause(const char* button) {
        model->OnClickReturnHandle(&host);
        // The dialog needs time to come up before one of its buttons can be chosen.
        harness.StepSeconds(0.4f);
        ChooseInPause(button);
    }
    FakeGameHost host;
    int home = 0;
};

TEST_F(Game2PauseTest, ThePauseClosesTheSelectedPropAndHoldsTheRunOnItsOwn) {
    Start(500);
    TapProp(1);
    ASSERT_EQ(model->CurPropId(), 1);
    model->OnClickReturnHandle(&host);
    harness.StepSeconds(0.4f);
    ASSERT_TRUE(TopDialog());
    EXPECT_EQ(model->CurPropId(), 0);
    EXPECT_TRUE(model->IsPuase());
    EXPECT_EQ(Buttons(), 0);
    // The prop's own hold has gone with its selection, so only the pause can be keeping the board
    // still here.
    EXPECT_FALSE(BoardSinks());
    ChooseInPause("continue");
    EXPECT_FALSE(model->IsHeld());
    EXPECT_TRUE(BoardSinks());
}

TEST_F(Game2PauseTest, HomeEndsTheRunAndHidesTheListsButtons) {
    Start(0);
    Pause("home");
    EXPECT_EQ(host.hidden, 1);
    EXPECT_EQ(home, 1);
    EXPECT_EQ(pages, (std::vector<std::string>{"main"}));
    // StoreRun had set this to 2; at 0 there is no run left to resume.
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    EXPECT_EQ(GM::GetInstance().GetScore(2), 0);
    EXPECT_EQ(GM::GetInstance().ConsumeCount(), 0);
    EXPECT_TRUE(model->IsPuase());  // until the next run
}

TEST_F(Game2PauseTest, RestartDealsANewBoard) {
    Start(0);
    Pause("restart");
    EXPECT_EQ(Board(), BoardLine(""));
    EXPECT_FALSE(model->IsHeld());
    // The run was stored at -100, so 0 shows that the sink was reset along with the numbers.
    EXPECT_FLOAT_EQ(BoardY(), 0);
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 2);
    EXPECT_EQ(host.hidden, 0);
    ExpectViewsMatchModel();
}

TEST_F(Game2PauseTest, ThePauseWaitsForAShotToLand) {
    Start(0);
    engine::ScriptedInput in;
    in.Tap(Column(3));
    // Three frames are enough to launch the shot but not to land it; the assertion below makes
    // sure the request arrives in mid-flight.
    harness.Step(3);
    ASSERT_TRUE(model->IsPlaying());
    model->OnClickReturnHandle(&host);
    harness.Step();
    EXPECT_FALSE(TopDialog());
}

class Game2ResumeTest : public Game2PropsTest {};

TEST_F(Game2ResumeTest, ARunLeftMidSinkComesBackWhereItWas) {
    Start(0);
    harness.StepSeconds(1.5f);
    const float y = BoardY();
    EXPECT_LT(y, -60);
    EXPECT_FLOAT_EQ(GM::GetInstance().GetSavedPos().second, y);
    // Copied out now, because the model dies with the screen and Open points screen, model and
    // manager at new objects.
    const std::string board = Board();
    const int current = model->GetBlood();
    engine::DestroyImmediate(screen);
    Open();
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(model->GetBlood(), current);
    EXPECT_FLOAT_EQ(BoardY(), y);
    // The mask has to be placed from the restored offset too: with the board at -120 it belongs at
    // 650.
    EXPECT_FLOAT_EQ(screen->Find("board_area/board/mask")->transform()->anchoredPosition.y, y + 770);
    EXPECT_FALSE(model->IsStart());  // still until the next shot
    harness.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(BoardY(), y);
    ExpectViewsMatchModel();
}

TEST_F(Game2ResumeTest, ANewRunInTheMiddleOfAChainLeavesNothingOfTheOldOne) {
    // Laid out for a chain: the 2 shot into column 2 meets the 2 to make 4, then the 4 on its left
    // to make 8, then the 8 on its right to make 16.
    StoreRun(". 4 2 8 .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n", 2);
    Open();
    DealOnly(32);
    engine::ScriptedInput in;
    in.Tap(Column(2));
    // Stops at the first counted merge, with the rest of the chain still to come; 60 frames is the
    // limit.
    for (int i = 0; i < 60 && manager->DoubleTotal() < 1; ++i) harness.Step();
    ASSERT_TRUE(model->IsPlaying());
    model->StartNewGame();
    EXPECT_FALSE(model->IsPlaying());
    EXPECT_EQ(manager->DoubleTotal(), 0);
    EXPECT_EQ(manager->Step(), 0);
    // Leaves time for any step still pending from the old chain to show itself on the new board.
    harness.StepSeconds(2);
    EXPECT_EQ(Board(), BoardLine(""));
    int shown = 0;
    // Counts views under the map itself, since BlockAt would not reveal one that the manager no
    // longer tracks.
    for (G2Block* block : Map()->gameObject()->GetComponentsInChildren<G2Block>()) shown += block != nullptr;
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(model->IsPlaying());
    ExpectViewsMatchModel();
    Shoot(1);  // and the new run plays
    EXPECT_EQ(model->GetNumber(6, 1), 32);
}

}  // namespace
