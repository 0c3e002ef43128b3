// The end of a game-1 run: the continue dialog with its bar and gem offer, the result dialog with its
// gem and video continues, a new run, the way home and the store page.
#include "tests/games/number_merge/game1/Game1ScreenFixture.h"

#include "engine/device/application.h"
#include "foundation/ads/ADSimulator.h"
#include "foundation/dialogs/ToastManager.h"
#include "games/number_merge/dialogs/Finish.h"
#include "games/number_merge/dialogs/G1UIManager.h"
#include "foundation/links/OutsideLinks.h"

namespace {

class Game1DialogsTest : public Game1ScreenTest {
  protected:
    // With the guide marked as done, EndRun can play cell 6 without the first-run guide stepping
    // in.
    void SetUp() override {
        Game1ScreenTest::SetUp();
        GuideDone();
    }
    // A run whose last life lands without a merge: the continue dialog opens.
    Finish* EndRun(bool videoReady, int gems, int score = 500) {
        // Ads, gems and the stored run are all in place before Open, which picks the stored run
        // up. The queue "1,0,0,0,0" holds one life, and the tap on cell 6 spends it. Returns null
        // when no dialog is open or the top one is not a Finish, so callers assert on the result.
        AdNetwork::SetAvailable(videoReady);
        if (gems > 0) GM::GetInstance().AddDiamond(gems, false);
        StoreRun(kQuietBoard, "1,0,0,0,0", score);
        Open();
        TapCell(6);
        harness.StepSeconds(0.4f);
        return TopDialog() ? TopDialog()->GetComponent<Finish>() : nullptr;
    }
    // Null both when nothing is open and when another kind of dialog is on top, so a case can use
    // it to tell which dialog it has reached.
    G1UIManager* Result() const { return TopDialog() ? TopDialog()->GetComponent<G1UIManager>() : nullptr; }
    void Press(const char* path) {
        engine::ScriptedInput in;
        in.Tap(TopDialog()->Find(path)->transform()->position().xy());
        harness.Step(4);
    }
    // What each kind of continue must leave behind: five filled life slots, a tile showing each
    // slot's number, a saved run and an armed idle tip. The ASSERT on a missing tile leaves this
    // helper alone; the calling case goes on.
    void ExpectContinued() {
        EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 1);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NE(model->BloodList()[i], 0);
            ASSERT_TRUE(manager->LifeTile(i));
            EXPECT_EQ(manager->LifeTile(i)->Number(), model->BloodList()[i]);
        }
        // The run is saved at once, its score with it.
        EXPECT_EQ(GM::GetInstance().GetSavedGameMap(), Board());
        EXPECT_EQ(GM::GetInstance().GetScore(1), model->Score());
        EXPECT_TRUE(manager->TipArmed());
    }
};

TEST_F(Game1DialogsTest, WithoutAVideoTheCoinContinuePulsesAndPaysOnce) {
    Finish* finish = EndRun(false, 100);
    ASSERT_TRUE(finish);
    // Without a video the dialog is of type 2 and shows the coin button; with one it is of type 1
    // and hides it.
    EXPECT_EQ(finish->Type(), 2);
    engine::GameObject* coins = finish->m_btn_coins.get();
    EXPECT_TRUE(coins->activeSelf());
    // The scale swings over time, so its peak over 120 frames is compared instead of a value at
    // one moment.
    float largest = 0;
    for (int i = 0; i < 120; ++i) {
        harness.Step();
        largest = std::max(largest, coins->transform()->localScale.x);
    }
    EXPECT_NEAR(largest, 1.1f, 0.01f);

    Press("btn_coins");
    EXPECT_EQ(GM::GetInstance().Diamond(), 0);
    EXPECT_FALSE(TopDialog());
    ExpectContinued();
    // The bar died with the dialog: no result dialog follows.
    harness.StepSeconds(11);
    EXPECT_FALSE(TopDialog());
    // A coin continue leaves the finish count at 1, while a run that reaches the result dialog has
    // it at 0.
    EXPECT_EQ(model->FinishCount(), 1);
}

TEST_F(Game1DialogsTest, ASecondPressOrALateAnswerFindsTheDialogDone) {
    Finish* finish = EndRun(false, 300);
    ASSERT_TRUE(finish);
    // Three direct calls with no frame between them, so the dialog cannot yet have gone by itself.
    // The first must mark it as done: 300 gems fall to 200, not 100, and the late ShowFinish opens
    // no result.
    finish->OnClickCoin();
    finish->OnClickCoin();
    finish->ShowFinish();
    harness.Step(2);
    EXPECT_EQ(GM::GetInstance().Diamond(), 200);
    EXPECT_FALSE(TopDialog());
    EXPECT_TRUE(engine::FindObjectsOfType<G1UIManager>().empty());
}

TEST_F(Game1DialogsTest, TooFewGemsShowATheToastAndTheBarRunsOutIntoTheResult) {
    // 99 gems is one short of the price of 100, the closest refusal.
    Finish* finish = EndRun(false, 99, 1234);
    ASSERT_TRUE(finish);
    Press("btn_coins");
    EXPECT_EQ(GM::GetInstance().Diamond(), 99);
    ASSERT_EQ(ToastManager::GetInstance()->List().size(), 1u);
    EXPECT_EQ(ToastManager::GetInstance()->List()[0]->text->text, "Not enough gems!");
    // A refused press leaves the dialog open and its bar running.
    EXPECT_EQ(TopDialog(), finish->gameObject());
    // EndRun and Press have already used part of the bar's time, so one full length from here is
    // enough for it to run out.
    harness.StepSeconds(Finish::kBarSeconds);
    G1UIManager* result = Result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->m_txt_score_value->text, "1,234");
    EXPECT_EQ(result->m_txt_needGEM->text, "100");
    EXPECT_EQ(model->FinishCount(), 0);
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
}

TEST_F(Game1DialogsTest, WithAVideoReadyTheCoinStaysHiddenAndEveryWayLeadsToOneResult) {
    // 500 gems would pay for a coin continue, so the hidden button comes from the ready video and
    // not from a lack of gems.
    Finish* finish = EndRun(true, 500);
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->Type(), 1);
    EXPECT_FALSE(finish->m_btn_coins->activeSelf());
    Press("btn_no");
    ASSERT_TRUE(Result());
    // Waits past the end of the bar: had it survived the press on btn_no, a second result dialog
    // would be counted below.
    harness.StepSeconds(Finish::kBarSeconds + 1);
    EXPECT_EQ(engine::FindObjectsOfType<G1UIManager>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<Finish>().size(), 0u);
    EXPECT_EQ(GM::GetInstance().Diamond(), 500);
}

TEST_F(Game1DialogsTest, AVideoContinueRefillsTheQueueWithoutRaisingThePrice) {
    // No gems at all, so the continue can have been paid for by the video alone.
    Finish* finish = EndRun(true, 0);
    ASSERT_TRUE(finish);
    finish->OnClickAgain();
    harness.Step(2);
    ASSERT_TRUE(Result());
    Press("btn_ads");
    // The simulated ad is itself a dialog on top of the stack. The queue is refilled after it has
    // played out, which the six seconds cover.
    ASSERT_TRUE(TopDialog() && TopDialog()->GetComponent<ADSimulator>());
    harness.StepSeconds(6);
    EXPECT_FALSE(TopDialog());
    // The consume count drives the gem price, so zero here means the next gem continue still costs
    // 100.
    EXPECT_EQ(GM::GetInstance().ConsumeCount(), 0);
    ExpectContinued();
}

TEST_F(Game1DialogsTest, EachGemContinueOfARunDoublesThePrice) {
    Finish* finish = EndRun(true, 1000);
    ASSERT_TRUE(finish);
    finish->OnClickAgain();
    harness.Step(2);
    // The three continues cost 100 + 200 + 400 = 700 of the 1000 gems. ConsumeCount must live
    // through each continue for the price to double; a new run or going home resets it.
    for (int price : {100, 200, 400}) {
        G1UIManager* result = Result();
        ASSERT_TRUE(result) << price;
        EXPECT_EQ(result->m_txt_needGEM->text, std::to_string(price));
        // Read anew in each round, so the check is on this one payment and not on the running
        // total.
        const int gems = GM::GetInstance().Diamond();
        Press("btn_diamond");
        EXPECT_EQ(GM::GetInstance().Diamond(), gems - price);
        ExpectContinued();
        // The next end of this run, straight to its result dialog.
        auto* next = DialogSteps::Make<G1UIManager>("Prefabs/G00102");
        ASSERT_TRUE(next);
        next->Load(model->Score(), model->MaxScore());
        DialogManager::Instance()->show(next->gameObject(), true);
        harness.Step(2);
    }
}

TEST_F(Game1DialogsTest, AgainDealsANewRunAndHomeLeavesIt) {
    Finish* finish = EndRun(true, 0, 800);
    ASSERT_TRUE(finish);
    // Gives the run a used continue, so the zero after btn_again shows that a new run starts at
    // the base price again.
    GM::GetInstance().AddConsumeCount();
    finish->OnClickAgain();
    harness.Step(2);
    Press("btn_again");
    EXPECT_FALSE(TopDialog());
    EXPECT_EQ(model->Score(), 0);
    EXPECT_EQ(GM::GetInstance().ConsumeCount(), 0);
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 1);
    EXPECT_FALSE(model->IsGameOver());
    ExpectViewsMatchModel();

    // The next run ends too, and its player goes home.
    StoreRun(kQuietBoard, "1,0,0,0,0", 300);
    model->StartNewGame();
    harness.Step(2);
    // FillLife(true) puts a 1 in all five slots and four GetBlood calls take four of them, which
    // leaves one life. InitLife then brings the tiles in line with the queue that was changed
    // directly in the model.
    model->FillLife(true);
    for (int i = 0; i < 4; ++i) model->GetBlood();
    manager->InitLife();
    TapCell(6);
    ASSERT_TRUE(TopDialog());
    TopDialog()->GetComponent<Finish>()->OnClickAgain();
    harness.Step(2);
    Press("btn_main");
    EXPECT_FALSE(TopDialog());
    // One entry for the whole case: dealing a new run opened no page, going home opened "main"
    // once.
    EXPECT_EQ(pages, (std::vector<std::string>{"main"}));
    EXPECT_EQ(GM::GetInstance().GetSavedGameID(), 0);
    EXPECT_EQ(model->Score(), 0);
}

TEST_F(Game1DialogsTest, ShareOpensTheStorePageOfThisApp) {
    std::vector<std::string> opened;
    // The hook holds a reference to the local list, so it is taken out again as soon as the tap
    // has been handled.
    engine::Application::SetOpenUrlHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Finish* finish = EndRun(true, 0);
    ASSERT_TRUE(finish);
    finish->OnClickAgain();
    harness.Step(2);
    Press("btn_share");
    engine::Application::SetOpenUrlHook({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], OutsideLinks::StorePage());
    EXPECT_TRUE(Result());  // the dialog stays
}

}  // namespace
