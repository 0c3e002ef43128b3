// Game 2 played on its screen: shots by a tap on a column and along the launcher, the push-back,
// merges sliding along their routes, a chain with the combo banner, the coin and the first-run guide.
#include "tests/games/number_merge/game2/Game2ScreenFixture.h"

#include "engine/ui/button.h"
#include "foundation/language/LanguageComponent.h"
#include "foundation/progress/TaskData.h"

namespace {

class Game2PlayTest : public Game2ScreenTest {
  protected:
    void SetUp() override {
        Game2ScreenTest::SetUp();
        GuideDone();
    }
    // Steps until the model raises its next merge (at most a second), then `frames` more.
    void UntilMerge(int frames = 0) {
        bool merged = false;
        model->DoDeleteHandle += {this, "seen", [&merged](const std::vector<int>&, int) { merged = true; }};
        for (int i = 0; i < 60 && !merged; ++i) harness.Step();
        model->DoDeleteHandle -= {this, "seen", {}};
        ASSERT_TRUE(merged);
        harness.Step(frames);
    }
    std::string Picture(const std::string& picture) const { return BoardLine(picture); }
};

TEST_F(Game2PlayTest, ShotsLandUnderTheLowestBlockOfTheTappedColumn) {
    StoreRun(". . . . 2\n. . . . 4\n. . . . 2\n. . . . 4\n. . . . 2\n. . . . 4\n. . . . 2\n", 8);
    Open();
    const int shotsBefore = TaskData::GetInstance().Get(100102).value;
    const int numbers[] = {8, 16, 8, 16};
    for (int col = 0; col < 4; ++col) {
        SCOPED_TRACE(col);
        ASSERT_EQ(model->GetBlood(), numbers[col]);
        DealOnly(numbers[(col + 1) % 4]);
        Shoot(col);
        EXPECT_EQ(model->GetNumber(6, col), numbers[col]);
        EXPECT_EQ(manager->LauncherBlock()->Number(), model->GetBlood());
    }
    EXPECT_EQ(Board(), Picture("8 16 8 16 2\n. . . . 4\n. . . . 2\n. . . . 4\n. . . . 2\n. . . . 4\n. . . . 2\n"));
    ExpectViewsMatchModel();
    EXPECT_EQ(TaskData::GetInstance().Get(100102).value - shotsBefore, 4);
    EXPECT_TRUE(model->IsStart());

    // A full column, and presses just left and right of the five columns, do nothing.
    const std::string before = Board();
    const int current = model->GetBlood();
    Shoot(4);
    for (float x : {Cell(0).x - 58, Cell(4).x + 58}) {
        engine::ScriptedInput in;
        in.Tap({x, Column(0).y});
        Play(in);
    }
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(model->GetBlood(), current);
    EXPECT_EQ(TaskData::GetInstance().Get(100102).value - shotsBefore, 4);
}

TEST_F(Game2PlayTest, AShotFliesUpFromItsSlotAndPushesTheBoardBack) {
    StoreRun("2 . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n", 4, 0, -300);
    Open();
    EXPECT_FLOAT_EQ(BoardY(), -300);
    DealOnly(8);
    engine::ScriptedInput in;
    in.Tap(Column(3));
    harness.Step(3);
    ASSERT_TRUE(model->IsPlaying());
    EXPECT_EQ(model->GetNumber(6, 3), 4);
    EXPECT_EQ(manager->LauncherBlock()->Number(), 8);  // the next number shows as soon as it flies
    Settle();
    const float landed = BoardY();
    EXPECT_GT(landed, -300 + 50 - 15);  // pushed back 50, less what it sank meanwhile
    EXPECT_LT(landed, -250);
    harness.StepSeconds(1);
    EXPECT_NEAR(BoardY(), landed - 10, 1);  // 10 units a second
    EXPECT_EQ(GM::GetInstance().GetSavedPos().second, BoardY());
}

TEST_F(Game2PlayTest, ThePressDragAndReleaseAlongTheLauncherAimTheShot) {
    StoreRun("", 2);
    Open();
    G2Block* current = manager->LauncherBlock();
    engine::ScriptedInput in;
    in.Press(Slot(0));
    harness.Step(2);
    EXPECT_EQ(current->gameObject()->parent(), screen->Find("launcher/slot0"));
    in.DragTo(Slot(3), 6);
    harness.Step(7);
    EXPECT_EQ(current->gameObject()->parent(), screen->Find("launcher/slot3"));
    in.DragTo(Slot(4), 2).Release();
    Play(in);
    EXPECT_EQ(model->GetNumber(6, 4), 2);
    EXPECT_EQ(current->gameObject()->parent(), screen->Find("launcher/slot2"));
    EXPECT_EQ(current->transform()->localPosition(), engine::Vector3(0, 0, 0));
}

TEST_F(Game2PlayTest, TwoEqualCellsMergeIntoTheLandedOneAndRiseToTheTop) {
    StoreRun(". . 4 . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n", 4);
    Open();
    DealOnly(2);
    engine::Ref<G2Block> upper(manager->BlockAt(32));
    engine::ScriptedInput in;
    in.Tap(Column(2));
    UntilMerge(3);
    // The upper 4 slides one cell down at once, onto the landed cell.
    const float y = upper->transform()->localPosition().y;
    EXPECT_LT(y, G2Block::CellPosition(32).y - 5);
    EXPECT_GT(y, G2Block::CellPosition(27).y);
    Settle();
    EXPECT_EQ(Board(), Picture(". . 8 . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"));
    EXPECT_EQ(model->Score(), 20);
    EXPECT_FALSE(screen->Find("img_double")->activeSelf());  // one merge: no banner
    ExpectViewsMatchModel();
}

TEST_F(Game2PlayTest, AnLOfThreeInAChainMovesTheFarCellFirst) {
    // The shot's 4 takes the 4 beside it and makes an 8 between two 8s: the L of three merges into
    // its highest cell, the top 8, so the 8 at the left end has the longer route.
    StoreRun("2 8 16 . .\n8 . 4 . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n", 4);
    Open();
    DealOnly(64);
    engine::ScriptedInput in;
    in.Tap(Column(1));
    UntilMerge();
    engine::Ref<G2Block> near(manager->BlockAt(26)), far(manager->BlockAt(25));
    UntilMerge(3);
    EXPECT_GT(far->transform()->localPosition().x, G2Block::CellPosition(25).x + 5);
    EXPECT_EQ(near->transform()->localPosition(), G2Block::CellPosition(26));
    harness.StepSeconds(0.1f);
    EXPECT_GT(near->transform()->localPosition().y, G2Block::CellPosition(26).y + 5);
    Settle();
    EXPECT_EQ(Board(), Picture("2 32 16 . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"));
    EXPECT_EQ(model->Score(), 20 + 60);
    ExpectViewsMatchModel();
}

TEST_F(Game2PlayTest, AChainOfThreeMergesShowsTheBannerWithTwoAndThree) {
    // 2 on 2 makes a 4 beside the 4; that pair (row 6) makes an 8 beside the 8.
    StoreRun(". 4 2 8 .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n", 2);
    Open();
    DealOnly(32);
    engine::GameObject* banner = screen->Find("img_double");
    auto* count = banner->Find("txt")->GetComponent<engine::Text>();
    std::vector<std::string> shown;
    engine::ScriptedInput in;
    in.Tap(Column(2));
    for (int i = 0; i < 240; ++i) {
        harness.Step();
        if (banner->activeSelf() && (shown.empty() || shown.back() != count->text)) shown.push_back(count->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(manager->DoubleTotal(), 3);
    EXPECT_EQ(Board(), Picture(". . . 16 .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"));
    EXPECT_EQ(model->Score(), 10 + 20 + 30);
    EXPECT_FALSE(model->IsPlaying());
    ExpectViewsMatchModel();
}

TEST_F(Game2PlayTest, TheCoinFollowsItsColumnAndPaysOneGem) {
    StoreRun("8 16 . . .\n4 32 . . .\n2 . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n", 2);
    Open();
    engine::GameObject* coin = screen->Find("board_area/board/map/img_coin");
    model->SetCoinIndex(15);
    model->OnRandomCoinHandle();
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(coin->transform()->localPosition(), G2Block::CellPosition(15));
    DealOnly(64);
    Shoot(1);  // the 2 lands beside the 2 of column 0 and takes it away
    EXPECT_EQ(model->GetNumber(20), 0);
    EXPECT_EQ(model->CoinIndex(), 20);
    EXPECT_EQ(coin->transform()->localPosition(), G2Block::CellPosition(20));

    const int gems = GM::GetInstance().Diamond();
    Shoot(0);
    EXPECT_EQ(model->GetNumber(20), 64);
    EXPECT_EQ(GM::GetInstance().Diamond(), gems + 1);
    EXPECT_EQ(model->CoinIndex(), -1);
    EXPECT_FALSE(coin->activeSelf());
}

TEST_F(Game2PlayTest, ThreeQuickTapsShootOnce) {
    StoreRun("", 2);
    Open();
    DealOnly(4);
    engine::ScriptedInput in;
    in.Tap(Column(0)).Tap(Column(1)).Tap(Column(2));
    Play(in);
    EXPECT_EQ(Board(), Picture("2 . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"));
}

class Game2GuideTest : public Game2ScreenTest {};

TEST_F(Game2GuideTest, TheFirstRunPlaysItsFourTapsAndThenTheBoardSinks) {
    Open();
    auto* tip = screen->Find("txt_tips")->GetComponent<LanguageComponent>();
    engine::GameObject* finger = screen->Find("img_finger");
    const engine::Vector3 start = manager->FingerStart();
    EXPECT_EQ(tip->m_id, "TXT_NO_50011");
    EXPECT_TRUE(finger->activeSelf());

    Shoot(0);  // every guided tap goes to the guide's column
    EXPECT_EQ(Board(), BoardLine(". . 2 . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"));
    EXPECT_EQ(tip->m_id, "TXT_NO_50033");
    Shoot(4);
    EXPECT_EQ(Board(), BoardLine(". . 4 . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"));
    EXPECT_EQ(tip->m_id, "TXT_NO_50034");
    EXPECT_FLOAT_EQ(manager->FingerStart().x, start.x + 110);
    Shoot(0);
    EXPECT_EQ(Board(), BoardLine(". . 4 2 .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n"));
    EXPECT_EQ(tip->m_id, "TXT_NO_50035");
    const engine::Vector3 slot = screen->transform()->InverseTransformPoint(
        screen->Find("launcher/slot4")->transform()->position());
    EXPECT_EQ(manager->FingerStart(), slot + engine::Vector3(70, -70, 0));
    EXPECT_TRUE(finger->activeSelf());
    EXPECT_FLOAT_EQ(BoardY(), 0);  // no sinking during the guide

    DealOnly(8);
    Shoot(0);  // the fourth tap goes where the player aims
    EXPECT_EQ(model->GetNumber(6, 0), 2);
    EXPECT_TRUE(model->IsFinishGuide());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Constant::LOCALDATA_GUIDEKEY_02), 1);
    EXPECT_FALSE(finger->activeSelf());
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    harness.StepSeconds(1);
    EXPECT_LT(BoardY(), -5);
    EXPECT_EQ(model->GetBlood(), 8);  // the table deals from now on
}

}  // namespace
