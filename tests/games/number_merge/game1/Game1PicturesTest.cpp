// Headless pictures of game 1 for a person to look at (temp folder "trio-screens"), with a few
// pixels checked.
#include "tests/games/number_merge/game1/Game1ScreenFixture.h"

#include "foundation/language/Language.h"
#include "games/number_merge/dialogs/Finish.h"
#include "games/number_merge/dialogs/G2UIManager.h"
#include "games/number_merge/game1/G1BoardManager.h"

namespace {

// Brings game 1's screen and some dialogs into chosen states and saves pictures of them. A screen
// test stores its run before Open(), because the board is built from the stored run, then plays
// input and steps time to the moment worth showing. Dialogs and tutorial pages can also be built
// straight from their prefabs, with no run behind them.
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
    // Cell 7 holds 5, so the life of 2 makes it 7, which no other cell holds: no merge starts and
    // the board rests.
    TapCell(7);
    Shot("game1_board");
}

TEST_F(Game1PicturesTest, FirstRunGuide) {
    // Without GuideDone() the screen opens in the first-run guide.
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
    // The last life turns 4 into 5 without a merge, which ends the run and opens the dialog.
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
    // The language sits in a singleton, so it is put back for whatever runs next.
    Language::GetInstance().Set(Language::kEnglish);
}

TEST_F(Game1PicturesTest, PropFalling) {
    GuideDone();
    GM::GetInstance().AddDiamond(1000, false);
    StoreRun(kQuietBoard, "1,1,1,1,1");
    Open();
    TapProp(2);
    // TapCell() would run on until the board has settled; a raw tap lets the picture catch the
    // prop in mid-fall.
    engine::ScriptedInput in;
    in.Tap(Cell(12));
    harness.StepSeconds(0.45f);
    Shot("game1_prop_falling");
    Settle();
}

TEST_F(Game1PicturesTest, IdleTipAndNewNumber) {
    GuideDone();
    StoreRun(kQuietBoard, "1,0,0,0,0");
    Open();
    harness.StepSeconds(Game1Manager::kTipSeconds + 0.5f);
    Shot("game1_idle_tip");
    DialogManager::Instance()->Close();
    manager->PlayNewNumber(7);
    harness.StepSeconds(0.3f);
    Shot("game1_new_number");
}

TEST_F(Game1PicturesTest, TutorialInLongLanguages) {
    for (int code : {Language::kEnglish, Language::kRussian, Language::kPortuguese, Language::kJapanese}) {
        Language::GetInstance().Set(code);
        engine::GameObject* pages = engine::FindObjectOfType<engine::Canvas>()->gameObject()->Find("Pages");
        engine::GameObject* page = engine::Templates::Instantiate("Prefabs/G00103", pages);
        ASSERT_TRUE(page);
        harness.StepSeconds(1.1f);
        engine::ScriptedInput in;
        G1BoardManager* tutorial = page->GetComponent<G1BoardManager>();
        engine::Vector2 to = page->Find("gameBox")->transform()->TransformPoint({0, 0, 0}).xy();
        in.Press(tutorial->LifeTile(0)->transform()->position().xy()).DragTo({to.x, to.y - 100}, 6).Release();
        harness.StepSeconds(3);
        // The front tile is looked up again for this drag, because the one played before has left
        // the queue.
        in.Press(tutorial->LifeTile(0)->transform()->position().xy()).DragTo({to.x - 120, to.y - 100}, 6).Release();
        harness.StepSeconds(3);
        in.Press(tutorial->LifeTile(0)->transform()->position().xy()).DragTo({to.x + 120, to.y - 100}, 6).Release();
        harness.StepSeconds(3);
        in.Tap({to.x, to.y});
        harness.StepSeconds(3);
        Shot("tutorial_" + std::to_string(code));
        // The page goes before the next language builds its own, so that two tutorials never share
        // the canvas.
        engine::Destroy(page);
        harness.Step();
    }
    Language::GetInstance().Set(Language::kEnglish);
}

}  // namespace

namespace {

TEST_F(Game1PicturesTest, GameTwoResultDialog) {
    auto* result = DialogSteps::Make<G2UIManager>("Prefabs/G00203");
    ASSERT_TRUE(result);
    result->Load(2048, 16384);
    DialogManager::Instance()->show(result->gameObject(), true);
    harness.StepSeconds(0.5f);
    Shot("game2_result");
}

}  // namespace
