// The continue and result dialogs at the end of a game-2 run, against a stand-in for the game-2
// model behind G2ResultHost.
#include <gtest/gtest.h>

#include "engine/input/scripted_input.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/profile/GM.h"
#include "games/number_merge/blocks/G1Block.h"
#include "games/number_merge/blocks/G2Block.h"
#include "games/number_merge/dialogs/Finish.h"
#include "games/number_merge/dialogs/G2ResultHost.h"
#include "games/number_merge/dialogs/G2UIManager.h"
#include "tests/foundation/MainSceneFixture.h"

namespace {

// Each counter or stored value starts away from what the cases expect (score 2048, finishCount 3,
// the call counts 0), so a reset or a call shows up as a change. MaxScore is fixed at 4096, which
// lets the record text be checked apart from the score text.
class FakeGame2 : public G2ResultHost {
  public:
    int Score() const override { return score; }
    void SetScore(int value) override { score = value; }
    int MaxScore() const override { return 4096; }
    void SetFinishCount(int value) override { finishCount = value; }
    void StartNewGame() override { ++newGames; }
    void VedioRefresh() override { ++refreshes; }
    int score = 2048;
    int finishCount = 3;
    int newGames = 0;
    int refreshes = 0;
};

class Game2DialogsTest : public MainSceneTest {
  protected:
    // The base set-up runs first. The model pointer is raw and belongs to this fixture, so
    // TearDown takes it back before the base tears down. A saved run of game 2 with score 2048 is
    // planted so that a case can see the dialog clear it.
    void SetUp() override {
        MainSceneTest::SetUp();
        G2ResultHost::SetCurrent(&game);
        GlobalEventHandle::OnClickPageButtonHandle +=
            {this, "pages", [this](const std::string& page, int) { pages.push_back(page); }};
        GM::GetInstance().SetSavedGameID(2);
        GM::GetInstance().SaveScore(2, 2048);
    }
    void TearDown() override {
        G2ResultHost::SetCurrent(nullptr);
        MainSceneTest::TearDown();
    }
    // Video availability is set before the dialog is made and loaded. The first argument of Load
    // is the game id, the second the number its block shows. Returns null if the prefab yields no
    // Finish; otherwise 0.4 seconds have run before the caller looks at the dialog.
    Finish* ShowFinish(bool videoReady) {
        AdNetwork::SetAvailable(videoReady);
        auto* finish = DialogSteps::Make<Finish>("Prefabs/finish");
        if (!finish) return nullptr;
        finish->Load(2, 64);
        DialogManager::Instance()->show(finish->gameObject(), true);
        harness.StepSeconds(0.4f);
        return finish;
    }
    static engine::GameObject* Top() { return DialogManager::Instance()->Top(); }
    // Taps the child's position on the top dialog, so a dialog holding that path must be open. The
    // four frames let the press and what it sets off run before the checks.
    void Press(const char* path) {
        engine::ScriptedInput in;
        in.Tap(Top()->Find(path)->transform()->position().xy());
        harness.Step(4);
    }
    FakeGame2 game;
    std::vector<std::string> pages;
};

TEST_F(Game2DialogsTest, TheContinueDialogShowsTheGameTwoNumberAndItsCoinContinueRefreshes) {
    GM::GetInstance().AddDiamond(100, false);
    Finish* finish = ShowFinish(false);
    ASSERT_TRUE(finish);
    // Opening the dialog has already dropped the saved run from SetUp: id 2 became 0 and its score
    // 2048 became 0. The coin continue below brings the id back.
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    EXPECT_EQ(GM::GetInstance().GetScore(2), 0);
    EXPECT_TRUE(finish->m_g00201->gameObject()->activeSelf());
    EXPECT_FALSE(finish->m_g00101->gameObject()->activeSelf());
    EXPECT_EQ(finish->m_g00201->Number(), 64);
    Press("btn_coins");
    EXPECT_EQ(game.refreshes, 1);
    // The 100 gems given at the start are exactly one continue, so nothing is left.
    EXPECT_EQ(GM::GetInstance().Diamond(), 0);
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 2);
    EXPECT_FALSE(Top());
}

TEST_F(Game2DialogsTest, TheResultDialogOffersAVideoANewRunAndTheWayHome) {
    ShowFinish(true);
    // Half a second more than the bar needs, so it has run out and the result dialog is on top
    // without a press.
    harness.StepSeconds(Finish::kBarSeconds + 0.5f);
    ASSERT_TRUE(Top());
    G2UIManager* result = Top()->GetComponent<G2UIManager>();
    ASSERT_TRUE(result);
    // Both numbers come from the model through G2ResultHost and are grouped by thousands: score
    // 2048 and MaxScore 4096.
    EXPECT_EQ(result->m_txt_score_value->text, "2,048");
    EXPECT_EQ(result->m_txt_record_value->text, "4,096");
    EXPECT_EQ(game.finishCount, 0);

    Press("btn_ads");
    harness.StepSeconds(6);  // the desktop ad plays out
    EXPECT_EQ(game.refreshes, 1);
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 2);
    EXPECT_FALSE(Top());

    // OnClickAgain goes to the result dialog at once, without waiting for the bar.
    ShowFinish(true)->OnClickAgain();
    harness.Step(2);
    Press("btn_again");
    EXPECT_EQ(game.newGames, 1);
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 2);

    ShowFinish(true)->OnClickAgain();
    harness.Step(2);
    // Raises the count above zero first, so the zero checked after going home proves a reset.
    GM::GetInstance().AddConsumeCount();
    Press("btn_main");
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    EXPECT_EQ(GM::GetInstance().ConsumeCount(), 0);
    // The list covers the whole case, so this also shows that the video continue and the new run
    // opened no page.
    EXPECT_EQ(pages, (std::vector<std::string>{"main"}));
    EXPECT_FALSE(Top());
}

}  // namespace
