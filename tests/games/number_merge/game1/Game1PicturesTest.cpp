// Headless pictures of game 1 for a person to look at (temp folder "trio-screens"), with a few
// pixels checked.
#include "tests/games/number_merge/game1/Game1ScreenFixture.h"

#include "foundation/language/Language.h"
#include "games/number_merge/dialogs/Finish.h"

namespace {

class Game1PicturesTest : public Game1ScreenTest {
  protected:
    void SetUp() override {
        Game1ScreenTest::SetUp();
        WithDisplay();
    }
};

TEST_F(Game1PicturesTest, BoardMidGame) {
    GuideDone();
    StoreRun(kQuietBoard, "2,-1,1,3,-2", 12340);
    Open();
    TapCell(7);
    Shot("game1_board");
}

TEST_F(Game1PicturesTest, FirstRunGuide) {
    Open();
    harness.StepSeconds(0.6f);
    Shot("game1_guide");
}

}  // namespace

namespace {

TEST_F(Game1PicturesTest, ContinueAndResultDialogs) {
    GuideDone();
    StoreRun(kQuietBoard, "1,0,0,0,0", 999);
    AdNetwork::SetAvailable(false);
    Open();
    TapCell(6);
    harness.StepSeconds(0.5f);
    Shot("game1_continue");
    ASSERT_TRUE(TopDialog());
    TopDialog()->GetComponent<Finish>()->OnClickAgain();
    harness.StepSeconds(0.5f);
    Shot("game1_result");
    Language::GetInstance().Set(Language::kRussian);
    harness.Step(2);
    Shot("game1_result_ru");
}

TEST_F(Game1PicturesTest, PropFalling) {
    GuideDone();
    GM::GetInstance().AddDiamond(1000, false);
    StoreRun(kQuietBoard, "1,1,1,1,1");
    Open();
    TapProp(3);
    engine::ScriptedInput in;
    in.Tap(Cell(12));
    harness.Step(12);
    Shot("game1_prop_falling");
    Settle();
}

}  // namespace
