// The end of a game-2 run: the board reaching the end line, the continue and result dialogs, the
// video refresh that clears the lowest rows, and what a run over refuses.
#include "tests/games/number_merge/game2/Game2ScreenFixture.h"

#include "foundation/ads/ADSimulator.h"
#include "games/number_merge/dialogs/Finish.h"
#include "games/number_merge/dialogs/G2UIManager.h"

namespace {

class Game2OverTest : public Game2ScreenTest {
  protected:
    void SetUp() override {
        Game2ScreenTest::SetUp();
        GuideDone();
    }
    // A stored run sunk to `y`, started and sinking fast, until it is over.
    void SinkToTheLine(const std::string& picture, float y, int score = 70) {
        StoreRun(picture, 2, score, y);
        Open();
        manager->m_downSpeed = 100;
        model->SetIsStart(true);
        for (int i = 0; i < 600 && !model->IsGameOver(); ++i) harness.Step();
        ASSERT_TRUE(model->IsGameOver());
        harness.StepSeconds(0.4f);
    }
    Finish* ContinueDialog() const { return TopDialog() ? TopDialog()->GetComponent<Finish>() : nullptr; }
    G2UIManager* ResultDialog() const { return TopDialog() ? TopDialog()->GetComponent<G2UIManager>() : nullptr; }
    void PressInDialog(const char* path) {
        ASSERT_TRUE(TopDialog());
        Press(TopDialog()->Find(path));
    }
    // The run goes on: sinking again, stored again at once with its score.
    void ExpectResumed(int score) {
        EXPECT_TRUE(model->IsStart());
        EXPECT_FALSE(model->IsGameOver());
        EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 2);
        EXPECT_EQ(GM::GetInstance().GetSavedGameMap(), Board());
        EXPECT_EQ(GM::GetInstance().GetScore(2), score);
        harness.StepSeconds(0.3f);
        const float y = BoardY();
        harness.StepSeconds(0.3f);
        EXPECT_LT(BoardY(), y);
        ExpectViewsMatchModel();
    }
};

constexpr const char* kColumnToRowTwo = ". . 2 . .\n. . 4 . .\n. . 8 . .\n. . 16 . .\n. . 32 . .\n. . . . .\n. . . . .\n";

TEST_F(Game2OverTest, ABlockAtTheEndLineEndsTheRunWithTheContinueDialog) {
    AdNetwork::SetAvailable(false);
    SinkToTheLine(kColumnToRowTwo, -240);
    Finish* finish = ContinueDialog();
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->GameID(), 2);
    EXPECT_EQ(finish->Number(), 32);
    EXPECT_TRUE(finish->m_g00201->gameObject()->activeSelf());
    EXPECT_EQ(finish->m_g00201->Number(), 32);
    EXPECT_FALSE(model->IsStart());
    EXPECT_EQ(model->FinishCount(), 1);
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    // The row-2 block reached the line: its centre is half a cell above it.
    const float line = screen->Find("end_line")->transform()->position().y;
    EXPECT_LE(manager->BlockAt(12)->transform()->position().y, line + 55);
    const float y = BoardY();
    harness.StepSeconds(0.5f);
    EXPECT_EQ(BoardY(), y);  // frozen

    // Shots and the return request are refused while the run is over.
    FakeGameHost host;
    manager->OnClickBox(0);
    model->OnClickReturnHandle(&host);
    harness.Step(5);
    EXPECT_EQ(Board(), BoardLine(kColumnToRowTwo));
    EXPECT_FALSE(model->IsStart());
    EXPECT_EQ(TopDialog(), finish->gameObject());
}

TEST_F(Game2OverTest, AGemContinueClearsTheRowsFromTheLowestBlockAtTheLine) {
    AdNetwork::SetAvailable(false);
    GM::GetInstance().AddDiamond(100, false);
    SinkToTheLine("2 4 8 16 32\n4 8 16 32 64\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n", -575, 70);
    ASSERT_TRUE(ContinueDialog());
    PressInDialog("btn_coins");
    EXPECT_FALSE(TopDialog());
    EXPECT_EQ(GM::GetInstance().Diamond(), 0);
    EXPECT_EQ(Board(), BoardLine(""));  // rows 5 and 6 only
    harness.StepSeconds(0.1f);
    EXPECT_GT(BoardY(), -10);  // pushed back a board height, never above the start
    EXPECT_LE(BoardY(), 0);
    ExpectResumed(70);
}

TEST_F(Game2OverTest, AVideoContinueFromTheResultDialogClearsRowsOneToThree) {
    AdNetwork::SetAvailable(true);
    SinkToTheLine("2 . . . .\n4 . . . .\n8 . . . .\n16 . . . .\n32 . . . .\n64 . . . .\n. . . . .\n", -135, 40);
    ASSERT_TRUE(ContinueDialog());
    EXPECT_EQ(ContinueDialog()->Type(), 1);
    PressInDialog("btn_no");
    ASSERT_TRUE(ResultDialog());
    EXPECT_EQ(model->FinishCount(), 0);
    PressInDialog("btn_ads");
    ASSERT_TRUE(TopDialog() && TopDialog()->GetComponent<ADSimulator>());
    harness.StepSeconds(6);
    EXPECT_FALSE(TopDialog());
    EXPECT_EQ(Board(), BoardLine("2 . . . .\n4 . . . .\n8 . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"));
    ExpectResumed(40);
}

TEST_F(Game2OverTest, AContinueWithNothingAtTheLineStillResumes) {
    // An empty board sunk a whole board height: the mask ends the run, there is nothing to clear.
    AdNetwork::SetAvailable(false);
    GM::GetInstance().AddDiamond(100, false);
    SinkToTheLine("", -760, 30);
    PressInDialog("btn_coins");
    EXPECT_FALSE(TopDialog());
    harness.StepSeconds(0.15f);
    EXPECT_GT(BoardY(), -20);
    ExpectResumed(30);
}

TEST_F(Game2OverTest, AfterAThousandContinueDialogsTheResultDialogComesDirectly) {
    StoreRun(kColumnToRowTwo, 2, 1234, -240);
    GM::GetInstance().SaveScoreRecord(2, 999);
    Open();
    model->SetFinishCount(1000);
    manager->m_downSpeed = 100;
    model->SetIsStart(true);
    harness.StepSeconds(0.5f);
    G2UIManager* result = ResultDialog();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_txt_score_value->text, "1,234");
    EXPECT_EQ(result->m_txt_record_value->text, "999");
    EXPECT_EQ(model->FinishCount(), 0);

    PressInDialog("btn_again");
    EXPECT_FALSE(TopDialog());
    EXPECT_EQ(Board(), BoardLine(""));
    EXPECT_EQ(model->Score(), 0);
    EXPECT_FALSE(model->IsGameOver());
    EXPECT_FLOAT_EQ(BoardY(), 0);
    ExpectViewsMatchModel();
}

TEST_F(Game2OverTest, AStoredPositionBelowTheLauncherLandsTheShotAtOnce) {
    StoreRun("", 4, 0, -900);
    Open();
    engine::ScriptedInput in;
    in.Tap(Column(2));
    harness.Step(4);
    EXPECT_EQ(model->GetNumber(6, 2), 4);
    ASSERT_TRUE(manager->BlockAt(32));
    EXPECT_EQ(manager->BlockAt(32)->transform()->localPosition(), G2Block::CellPosition(32));
    harness.StepSeconds(0.5f);
    EXPECT_TRUE(model->IsGameOver());
}

}  // namespace
