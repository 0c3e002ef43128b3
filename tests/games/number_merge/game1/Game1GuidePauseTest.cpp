// The first run's guide, the idle tip and the pause dialog of game 1.
#include "tests/games/number_merge/game1/Game1ScreenFixture.h"

#include "games/number_merge/game1/G1Dialog.h"

namespace {

// Helpers that read the guide's state from the object tree. A cell or life tile counts as lifted
// when its direct parent is the mask, and as put back when that parent is gameBox again, so a
// block left behind under the mask is caught.
class Game1GuideTest : public Game1ScreenTest {
  protected:
    engine::GameObject* Mask() const { return screen->Find("mask"); }
    engine::GameObject* Finger() const { return screen->Find("finger"); }
    bool Lifted(const engine::GameObject* obj) const { return obj->parent() == Mask(); }
    // Cell 6 is the counter-check: it must stay in the box, or lifting the whole board would pass
    // as well.
    void ExpectGuideShown() {
        EXPECT_TRUE(Mask()->activeSelf());
        EXPECT_TRUE(Finger()->activeSelf());
        for (int cell : {11, 12, 13}) EXPECT_TRUE(Lifted(manager->BlockAt(cell)->gameObject())) << cell;
        EXPECT_TRUE(Lifted(manager->LifeTile(0)->gameObject()));
        EXPECT_FALSE(Lifted(manager->BlockAt(6)->gameObject()));
        // The finger points at cell 12, offset down and to the right.
        const engine::Vector2 finger = Finger()->transform()->position().xy();
        EXPECT_NEAR(finger.x, Cell(12).x + 100, 1);
        // The height may lie from 81 to 59 below the cell's centre (70 give or take 11), while the
        // sideways place is held to within 1.
        EXPECT_NEAR(finger.y, Cell(12).y - 70, 11);
    }
    // Goes through all 25 cells and not just the lifted three, so a block put under a wrong parent
    // is found wherever it is.
    void ExpectGuideGone() {
        EXPECT_FALSE(Mask()->activeSelf());
        EXPECT_FALSE(Finger()->activeSelf());
        for (int i = 0; i < Game1DataLoader::kCellCount; ++i)
            EXPECT_EQ(manager->BlockAt(i)->gameObject()->parent(), screen->Find("gameBox")) << i;
    }
};

TEST_F(Game1GuideTest, TheFirstRunGuideTakesOnlyCellTwelveForADrag) {
    Open();
    harness.StepSeconds(0.3f);
    EXPECT_EQ(Board(), "4,1,1,5,5,1,3,2,4,2,3,2,1,2,1,3,2,1,2,3,5,4,5,3,2");
    ExpectGuideShown();
    // Cell 13 is lifted too, yet a drag onto it is refused: the guide status stays 0 and the guide
    // is still up.
    DragToCell(13);
    EXPECT_EQ(manager->GuideStatus(), 0);
    // Taking a life moves the others forward and empties slot 4 first, so the last slot is the one
    // to look at.
    EXPECT_EQ(model->BloodList()[4], 1);  // no life spent
    ExpectGuideShown();
    DragToCell(12);
    // The stored key is what keeps the guide from running again in later games, so it must be
    // written by the move itself.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Constant::LOCALDATA_GUIDEKEY_0102, 0), 1);
    ExpectGuideGone();
    EXPECT_GT(model->Score(), 0);  // 1 + 1 on cell 12 merges with 11 and 13
    ExpectViewsMatchModel();
}

TEST_F(Game1GuideTest, ATapOnALiftedCellPlaysThereAndEndsTheGuide) {
    Open();
    // A tap follows another rule than a drag: cell 11 is accepted although the finger points at
    // cell 12.
    TapCell(11);
    EXPECT_EQ(manager->GuideStatus(), 1);
    ExpectGuideGone();
    ExpectViewsMatchModel();
}

TEST_F(Game1GuideTest, RestartDuringTheGuideUndoesItAndRunsItAgain) {
    Open();
    FakeGameHost host;
    // Something lifted may be gone by then.
    engine::Destroy(manager->LifeTile(1)->gameObject());
    engine::Destroy(manager->LifeTile(0)->gameObject());
    harness.Step();
    model->OnClickReturnHandle(&host);
    harness.StepSeconds(0.4f);
    engine::ScriptedInput in;
    in.Tap(TopDialog()->Find("restart")->transform()->position().xy());
    harness.StepSeconds(0.5f);
    harness.StepSeconds(7);  // an interstitial may run first
    // Whatever dialog is still open after the wait is closed one per frame, so that the guide is
    // judged on a clear screen.
    while (TopDialog()) {
        DialogManager::Instance()->Close();
        harness.Step();
    }
    ExpectGuideShown();
    // Checks every cell both ways: nothing outside 11 to 13 may still be lifted from the first
    // guide.
    for (int i = 0; i < Game1DataLoader::kCellCount; ++i) {
        const bool guideCell = i >= 11 && i <= 13;
        EXPECT_EQ(Lifted(manager->BlockAt(i)->gameObject()), guideCell) << i;
    }
    EXPECT_EQ(Board(), "4,1,1,5,5,1,3,2,4,2,3,2,1,2,1,3,2,1,2,3,5,4,5,3,2");
    // The restart may neither lose nor double these components, although two life tiles were
    // destroyed before it.
    EXPECT_EQ(engine::FindObjectsOfType<G1BlockEvent>().size(), 5u);
}

TEST_F(Game1ScreenTest, TheIdleTipComesThirtySecondsAfterTheLastLifeRemains) {
    GuideDone();
    StoreRun(kQuietBoard, "1,1,0,0,0");
    Open();
    // Two lives are left in the queue, so even 40 idle seconds bring no tip. The tap on cell 6
    // then leaves one life and starts the wait.
    harness.StepSeconds(40);
    EXPECT_FALSE(TopDialog());
    TapCell(6);
    // Looks two seconds before the limit and again at it, which pins the moment from both sides.
    harness.StepSeconds(Game1Manager::kTipSeconds - 2);
    EXPECT_FALSE(TopDialog());
    harness.StepSeconds(2);
    ASSERT_TRUE(TopDialog());
    ASSERT_TRUE(TopDialog()->GetComponent<G1Dialog>());
    harness.StepSeconds(0.5f);
    engine::ScriptedInput in;
    in.Tap(TopDialog()->Find("btn_use")->transform()->position().xy());
    harness.Step(4);
    EXPECT_FALSE(TopDialog());
    // The tip's button selects prop 1 but does not use it yet, and the tip is disarmed.
    EXPECT_EQ(model->CurPropId(), 1);
    EXPECT_FALSE(manager->TipArmed());
}

class Game1PauseTest : public Game1ScreenTest {
  protected:
    // Everything is stored before Open because the model takes its run from the store. Score 250,
    // record 900 and one used continue are all non-zero, so each case can tell which of them its
    // button resets and which it keeps.
    void SetUp() override {
        Game1ScreenTest::SetUp();
        GlobalEventHandle::DoGoHome += {this, "home", [this] { ++home; }};
        GuideDone();
        StoreRun(kQuietBoard, "1,1,1,1,1", 250);
        GM::GetInstance().SaveScoreRecord(1, 900);
        GM::GetInstance().AddConsumeCount();
        Open();
    }
    // Opens the pause dialog and presses one of its buttons by name. The idle tip must be off
    // while the dialog is up. If no dialog opens, the ASSERT leaves this helper alone and the
    // case's own checks report the rest.
    void Pause(const char* button) {
        model->OnClickReturnHandle(&host);
        harness.StepSeconds(0.4f);
        ASSERT_TRUE(TopDialog());
        EXPECT_FALSE(manager->TipArmed());
        ChooseInPause(button);
    }
    FakeGameHost host;
    int home = 0;
};

TEST_F(Game1PauseTest, HomeEndsTheRun) {
    Pause("home");
    // Home hides the host once, raises DoGoHome once and opens the "main" page. A restart leaves
    // the host shown.
    EXPECT_EQ(host.hidden, 1);
    EXPECT_EQ(home, 1);
    EXPECT_EQ(pages, (std::vector<std::string>{"main"}));
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    EXPECT_EQ(GM::GetInstance().GetScore(1), 0);
    EXPECT_EQ(GM::GetInstance().ConsumeCount(), 0);
}

TEST_F(Game1PauseTest, RestartDealsANewRunAndKeepsTheBest) {
    Pause("restart");
    EXPECT_NE(Board(), kQuietBoard);
    EXPECT_EQ(model->Score(), 0);
    // The record outlives the run: the score falls from 250 to 0, the best stays 900.
    EXPECT_EQ(model->MaxScore(), 900);
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 1);
    EXPECT_EQ(GM::GetInstance().ConsumeCount(), 0);
    EXPECT_TRUE(manager->TipArmed());
    // The tip is armed again with its clock back at zero, so idle time from the old run does not
    // count towards the new one.
    EXPECT_EQ(manager->TipTime(), 0);
    EXPECT_EQ(host.hidden, 0);
    ExpectViewsMatchModel();
}

TEST_F(Game1PauseTest, ContinueOnlyGoesBackToTheRun) {
    Pause("continue");
    EXPECT_EQ(Board(), kQuietBoard);
    EXPECT_EQ(model->Score(), 250);
    // The tip was disarmed while the dialog was up, so closing it has to arm the tip again.
    EXPECT_TRUE(manager->TipArmed());
}

TEST_F(Game1PauseTest, ThePauseWaitsForAMoveToLand) {
    engine::ScriptedInput in;
    in.Tap(Cell(6));
    harness.Step(3);
    // The case means something only while the life is still on its way. Three frames after the tap
    // the model is playing, and that is what makes it ignore the return press.
    ASSERT_TRUE(model->IsPlaying());
    model->OnClickReturnHandle(&host);
    harness.Step();
    EXPECT_FALSE(TopDialog());
}

}  // namespace
