// Headless pictures of game 2 for a person to look at (temp folder "trio-screens").
#include "tests/games/number_merge/game2/Game2ScreenFixture.h"

#include "foundation/language/Language.h"
#include "games/number_merge/dialogs/Finish.h"

namespace {

// Drives the real game screen into chosen moments and passes each one to Shot, with few assertions
// of its own. Each test stores a run or leaves the guide pending before Open, then steps the
// harness until the wanted frame is on screen.
class Game2PicturesTest : public Game2ScreenTest {
  protected:
    void SetUp() override {
        Game2ScreenTest::SetUp();
        WithDisplay();
    }
    void TearDown() override {
        // Language is a shared singleton, so a test that stops between switches must not pass its
        // language on to the next one.
        Language::GetInstance().Set(Language::kEnglish);
        Game2ScreenTest::TearDown();
    }
    // The same moment in English and in the two longer languages.
    void ShotInLanguages(const std::string& name) {
        Shot(name);
        for (auto [code, suffix] : {std::pair{Language::kRussian, "_ru"}, std::pair{Language::kPortuguese, "_pt"}}) {
            Language::GetInstance().Set(code);
            harness.Step(2);
            Shot(name + suffix);
        }
        Language::GetInstance().Set(Language::kEnglish);
        harness.Step(2);
    }
};

constexpr const char* kMidRun = "2 4 8 16 32\n"
                                "4 64 2 4 8\n"
                                "8 . 128 2 .\n"
                                "2 . 4 . .\n"
                                ". . . . .\n. . . . .\n. . . . .\n";

TEST_F(Game2PicturesTest, MidRunWithTheCoinAndAChain) {
    GuideDone();
    StoreRun(kMidRun, 8, 1230, -140);
    Open();
    // Cells count five to a row from the bottom, so 21 is row 4, column 1: the empty cell right
    // under the 64.
    model->SetCoinIndex(21);
    model->OnRandomCoinHandle();
    harness.Step(40);
    Shot("game2_midrun");
}

TEST_F(Game2PicturesTest, AChainWithTheBannerAndTheNewNumber) {
    GuideDone();
    // An 8 under the 8 of column 0 climbs the column: four merges, the last into a new best 256.
    StoreRun("64 4 8 16 32\n32 64 2 4 8\n16 . 128 2 .\n8 . 4 . .\n. . . . .\n. . . . .\n. . . . .\n", 8, 450, -60);
    Open();
    engine::ScriptedInput in;
    in.Tap(Column(0));
    for (int i = 0; i < 300 && !screen->Find("G00204"); ++i) harness.Step();
    ASSERT_TRUE(screen->Find("G00204"));
    harness.Step(8);
    Shot("game2_chain");
}

TEST_F(Game2PicturesTest, FirstRunGuide) {
    // GuideDone is left out here, so the first-run guide is showing.
    Open();
    harness.StepSeconds(0.6f);
    ShotInLanguages("game2_guide");
}

TEST_F(Game2PicturesTest, ContinueAndResultDialogs) {
    GuideDone();
    AdNetwork::SetAvailable(false);
    // The lowest blocks are in row 3, and at -355 they are just short of the end line, so the fast
    // sink ends the run within the half second below.
    StoreRun(kMidRun, 8, 1230, -355);
    GM::GetInstance().SaveScoreRecord(2, 2048);
    Open();
    manager->m_downSpeed = 100;
    model->SetIsStart(true);
    harness.StepSeconds(0.5f);
    ASSERT_TRUE(TopDialog());
    ShotInLanguages("game2_continue");
    TopDialog()->GetComponent<Finish>()->OnClickAgain();
    harness.StepSeconds(0.5f);
    ShotInLanguages("game2_result");
}

}  // namespace
