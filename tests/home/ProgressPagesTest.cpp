// The achievement and daily task pages, played through their buttons and the back key.
#include <gtest/gtest.h>

#include "foundation/ads/ADSimulator.h"
#include "foundation/ads/AdNetwork.h"
#include "foundation/ads/NativeCallbackReceiver.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/GM.h"
#include "foundation/progress/AchiveData.h"
#include "foundation/progress/TaskData.h"
#include "home/pages/AchiveItem.h"
#include "home/pages/RowEntrance.h"
#include "home/pages/tassskItem.h"
#include "tests/foundation/FoundationTest.h"
#include "tests/home/PagesFixture.h"

namespace {

using engine::Color;

constexpr float kSettled = 0.6f;  // every row has risen into place

// What a row shows: its count, its bar and its button.
struct RowView {
    std::string count;
    float fill;
    std::string caption;
    Color color;
};

// Reads the achievement rows through their components and claims by tapping their buttons. Open
// must run before Row or View, as both search below the page it stores.
class AchievementPageTest : public PagesTest {
protected:
    void Open() {
        page = OpenPage("achive");
        harness.StepSeconds(kSettled);
    }
    AchiveItem* Row(int type) { return page->Find("list/row" + std::to_string(type))->GetComponent<AchiveItem>(); }
    // Returns a copy of what the row shows at this moment, so it has to be called again after each
    // claim.
    RowView View(int type) {
        AchiveItem* row = Row(type);
        return {row->txt_src->text, row->img_progress->fillAmount, row->m_btn_txt->gameObject()->GetComponent<engine::Text>()->text,
                row->btn_get->color};
    }
    void TapClaim(int type) {
        input.Tap(PagePath("achive", "list/row" + std::to_string(type) + "/button"));
        harness.Step(3);
    }
    engine::GameObject* page = nullptr;
};

TEST_F(AchievementPageTest, AChainClaimableOnTwoTiersInARowPaysEachClaimedTier) {
    AchiveData::GetInstance().Add(1, 11, false);  // level 11: past tiers 101 (5) and 102 (10)
    Open();
    AchiveItem* row = Row(1);
    // 11 is measured against the first unclaimed tier, whose target is 5, although the next target
    // of 10 is passed too.
    EXPECT_EQ(View(1).count, "11/5");
    EXPECT_EQ(View(1).caption, Language::GetText("TXT_NO_20001"));
    // The colours are indexed by status: 0 for a target not reached, 1 for claimable, 2 for
    // claimed.
    EXPECT_EQ(View(1).color, row->m_btnColors[1]);

    TapClaim(1);
    EXPECT_EQ(GM::GetInstance().Diamond(), Configs::TAchives.Find("101")->Item);
    // The claim moved the row on to tier 102. 11 also covers its target of 10, so the row stays
    // claimable and a second tap pays again.
    EXPECT_EQ(View(1).count, "11/10");
    EXPECT_EQ(View(1).color, row->m_btnColors[1]);
    EXPECT_EQ(row->txt_awards->text, std::to_string(Configs::TAchives.Find("102")->Item));

    TapClaim(1);
    EXPECT_EQ(GM::GetInstance().Diamond(), Configs::TAchives.Find("101")->Item + Configs::TAchives.Find("102")->Item);
    EXPECT_EQ(View(1).count, "11/20");
    // The third tier needs 20, so the bar stands at 11 / 20 = 0.55 and the button is back to the
    // first colour.
    EXPECT_NEAR(View(1).fill, 0.55f, 1e-4);
    EXPECT_EQ(View(1).color, row->m_btnColors[0]);
    EXPECT_EQ(Played("Sounds/achievement"), 2);

    int gems = GM::GetInstance().Diamond();
    // A tap on a tier not yet reached brings a toast, with neither gems nor the sound.
    TapClaim(1);
    EXPECT_EQ(GM::GetInstance().Diamond(), gems);
    EXPECT_EQ(Toasts().front(), Language::GetText("TXT_NO_50016"));
    EXPECT_EQ(Played("Sounds/achievement"), 2);
}

TEST_F(AchievementPageTest, AClaimedLastTierShowsClaimedAndOnlyAToast) {
    AchiveData& achives = AchiveData::GetInstance();
    achives.Add(4, 200, true);
    // Finish returns true as long as it could claim a tier, so the loop ends with the last one
    // claimed. It pays nothing itself: the balance is still 0 below.
    while (achives.Finish(4)) {}
    Open();
    EXPECT_EQ(View(4).count, "200/200");
    EXPECT_EQ(View(4).caption, Language::GetText("TXT_NO_20004"));
    EXPECT_EQ(View(4).color, Row(4)->m_btnColors[2]);
    TapClaim(4);
    EXPECT_EQ(GM::GetInstance().Diamond(), 0);
    EXPECT_EQ(Toasts().front(), Language::GetText("TXT_NO_50017"));
}

TEST_F(AchievementPageTest, RowsShowTheTierTextsAnUncappedCountAndTheTierIcon) {
    AchiveData::GetInstance().Add(3, 12, false);  // largest number 12 against tier 301's 7
    Open();
    EXPECT_EQ(View(3).count, "12/7");
    // The bar stops at full although the count beside it reads 12 of 7.
    EXPECT_EQ(View(3).fill, 1.f);
    const TAchive& tier = *Configs::TAchives.Find("301");
    EXPECT_EQ(TextOf(page, "list/row3/title"), Language::GetText(tier.Title));
    EXPECT_EQ(TextOf(page, "list/row3/desc"), Language::GetText(tier.Desc));
    EXPECT_EQ(Row(3)->img_icon->sprite, "Sprites/medal_1");
}

TEST_F(AchievementPageTest, LaterTiersKeepTheLastIconAndATierIdEndingIn00TakesTheFirst) {
    AchiveData& achives = AchiveData::GetInstance();
    achives.Add(2, 60000, true);
    // The chain starts at tier 201, so five claims lead to 206, past the last of the icons.
    for (int i = 0; i < 5; ++i) achives.Finish(2);  // tier 206
    Open();
    EXPECT_EQ(Row(2)->img_icon->sprite, "Sprites/medal_4");

    {
        // The temporary assets last for this block; the table loaded from them stays in use after
        // it.
        TempAssets assets;
        assets.Write("Achive", R"([{"ID": 200, "Type": 2, "Next": 0, "Value": 0, "Item": 5, "Title": "TXT_NO_30020", "Desc": "TXT_NO_30021"}])");
        ASSERT_TRUE(Configs::LoadAchives());
    }
    // The record, with progress 3 on tier 200, must be in the store before the data object is
    // discarded, because the new object reads it from there.
    achives.SetLocalData(2, 3, 200, AchiveData::ACHIVE_STATUS_FINISHED);
    AchiveData::Discard();
    AchiveData::Initialize();  // reads the stored record against the new table
    Row(2)->BindDataToUI();
    // Tier 206 gave medal_4 and tier 200 gives medal_1, so the icon number is kept between 1 and 4
    // whatever the end of the id.
    EXPECT_EQ(Row(2)->img_icon->sprite, "Sprites/medal_1");
    EXPECT_EQ(View(2).fill, 1.f);  // a target of 0 counts as reached
    EXPECT_EQ(View(2).count, "3/0");
    // The tables are shared by the whole program, so the shipped ones are loaded again for the
    // tests that follow.
    ASSERT_TRUE(Configs::LoadConfig());
}

TEST_F(AchievementPageTest, TheSecondSkinTakesTheSecondColours) {
    GM::GetInstance().SetSkinData(2, 0);
    GM::GetInstance().SetLocalSkinID(2);
    AchiveData::GetInstance().Add(3, 8, false);
    Open();
    // 8 passes tier 301's target of 7, hence the claimable colour; row 4 has no progress and takes
    // the first.
    EXPECT_EQ(View(3).color, Row(3)->m_btnColors2[1]);
    EXPECT_EQ(View(4).color, Row(4)->m_btnColors2[0]);
}

// The rise is the same code on both pages.
TEST_F(AchievementPageTest, RowsRiseOneAfterAnotherAndAReopenMidRiseLeavesNoRowOutOfPlace) {
    // OpenPage would step frames and the first rows would already be moving, so the page is opened
    // by a direct call to catch the starting state.
    home()->onClickBottom("achive");
    page = home()->Page("achive");
    ASSERT_NE(page, nullptr);
    auto y = [this](int type) { return Row(type)->transform()->localPosition().y; };
    auto shown = [this](int type) { return Row(type)->gameObject()->activeSelf(); };
    for (int type = 1; type <= 6; ++type) {
        EXPECT_FALSE(shown(type));
        EXPECT_EQ(y(type), RowEntrance::kStartY);
    }
    harness.StepSeconds(0.1f);
    EXPECT_TRUE(shown(1));
    // Rows start 0.05 s apart. At 0.1 s the second has started and the third is just due, so the
    // third is left unchecked; the fifth is due at 0.2 s and the sixth at 0.25 s.
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(5));
    harness.StepSeconds(0.11f);  // 0.2 s after the first, the fifth has started
    EXPECT_TRUE(shown(5));
    EXPECT_FALSE(shown(6));

    home()->onClickBottom("main");  // switched away mid-rise and back
    harness.Step();
    home()->onClickBottom("achive");
    harness.StepSeconds(kSettled);
    for (int type = 1; type <= 6; ++type) {
        EXPECT_TRUE(shown(type));
        // Rows rest 150 units apart, from 375 for the first down to -375 for the sixth. A rise cut
        // short by the switch must still end exactly there.
        EXPECT_NEAR(y(type), 375.f - 150.f * static_cast<float>(type - 1), 0.01f) << "row " << type;
    }
}

TEST_F(AchievementPageTest, TheReturnButtonAndTheBackKeyLeadToTheMainPage) {
    Open();
    input.Tap(PagePath("achive", "header/back"));
    harness.Step(3);
    EXPECT_EQ(requests, std::vector<std::string>{"main:0"});
    EXPECT_EQ(home()->CurBtnType(), "main");
    EXPECT_FALSE(page->activeSelf());
    Open();
    BackKey();
    // Opening the page by its home button adds no entry, so the list holds just the two returns.
    EXPECT_EQ(requests, (std::vector<std::string>{"main:0", "main:0"}));
    EXPECT_EQ(home()->CurBtnType(), "main");
}

// Reads the task rows by task id and follows a claim through the interstitial to the payment. As
// on the achievement page, Open must run before a row is looked up.
class TaskPageTest : public PagesTest {
protected:
    static constexpr int kMerge = 100101, kMoves = 100102, kNumber = 100103;
    void Open() {
        page = OpenPage("task");
        harness.StepSeconds(kSettled);
    }
    tassskItem* Row(int id) {
        // The argument true includes inactive rows, so a row is found even before it has risen.
        // The callers use the result unchecked, so the id must belong to a row of the page.
        for (const auto& row : page->GetComponentsInChildren<tassskItem>(true))
            if (row->id == id) return row;
        return nullptr;
    }
    std::string Count(int id) { return Row(id)->txt_progress->text; }
    std::string Caption(int id) { return Row(id)->btn_txt->gameObject()->GetComponent<engine::Text>()->text; }
    void TapButton(int id) {
        TapObject(Row(id)->button->gameObject());
    }
    int Reward(int id) { return Configs::TTasks.Find(std::to_string(id))->Item; }
    // Null means either that no dialog is open or that the top one is not an ad.
    static ADSimulator* ShowingAd() {
        engine::GameObject* top = TopDialog();
        return top ? top->GetComponent<ADSimulator>() : nullptr;
    }
    engine::GameObject* page = nullptr;
};

TEST_F(TaskPageTest, ATaskInProgressSendsThePlayerToTheGames) {
    Open();
    EXPECT_EQ(Caption(kMerge), Language::GetText("TXT_NO_20002"));
    EXPECT_EQ(Row(kMerge)->button->color, Row(kMerge)->m_colors[0]);
    TapButton(kMerge);
    // An unfinished task raises the bottom click event, recorded as "bottom", rather than a page
    // request with a name and value.
    EXPECT_EQ(requests, std::vector<std::string>{"bottom"});
    EXPECT_EQ(home()->CurBtnType(), "main");
    EXPECT_EQ(ShowingAd(), nullptr);
}

TEST_F(TaskPageTest, AClaimWaitsForTheInterstitialAndOneAnswerPaysOnce) {
    TaskData::GetInstance().Add(kMerge, 60, true);
    Open();
    EXPECT_EQ(Caption(kMerge), Language::GetText("TXT_NO_20001"));
    TapButton(kMerge);
    EXPECT_EQ(Played("Sounds/task_done"), 1);
    ASSERT_NE(ShowingAd(), nullptr);
    // The sound plays at the tap, but the gems wait for the ad's answer.
    EXPECT_EQ(GM::GetInstance().Diamond(), 0);

    harness.StepSeconds(5.5f);  // the interstitial plays to its end
    EXPECT_EQ(ShowingAd(), nullptr);
    EXPECT_EQ(GM::GetInstance().Diamond(), Reward(kMerge));
    EXPECT_EQ(TaskData::GetInstance().Get(kMerge).status, TaskData::TASK_STATUS_RECEIVED);
    EXPECT_EQ(Caption(kMerge), Language::GetText("TXT_NO_20004"));
    EXPECT_EQ(Row(kMerge)->button->color, Row(kMerge)->m_colors[2]);

    NativeCallbackReceiver::GetInstance()->OnAdsComplateCallback("again");  // a repeated answer
    harness.Step();
    // The first answer used up the waiting claim, so another one finds nothing to pay.
    EXPECT_EQ(GM::GetInstance().Diamond(), Reward(kMerge));
    TapButton(kMerge);
    EXPECT_EQ(Toasts().front(), Language::GetText("TXT_NO_50006"));
    EXPECT_EQ(GM::GetInstance().Diamond(), Reward(kMerge));
}

TEST_F(TaskPageTest, WithNoInterstitialLoadedTheClaimPaysAtOnce) {
    // Without an ad no answer will come, so the tap itself has to pay. The 40 added below exactly
    // meets the task's target.
    AdNetwork::SetAvailable(false);
    TaskData::GetInstance().Add(kMoves, 40, true);
    Open();
    TapButton(kMoves);
    EXPECT_EQ(ShowingAd(), nullptr);
    EXPECT_EQ(GM::GetInstance().Diamond(), Reward(kMoves));
    EXPECT_EQ(Caption(kMoves), Language::GetText("TXT_NO_20004"));
}

TEST_F(TaskPageTest, AClaimThatNoLongerHoldsWhenTheAdEndsPaysNothingAndGoesToTheGames) {
    TaskData::GetInstance().Add(kMerge, 60, true);
    Open();
    TapButton(kMerge);
    ASSERT_NE(ShowingAd(), nullptr);
    // The reset takes the progress away while the claim is waiting. The status is looked at again
    // when the ad ends, and the task is then handled like any unfinished one: no gems, and the
    // player is sent to the games.
    TaskData::GetInstance().Reset();  // the day changed while the ad played
    harness.StepSeconds(5.5f);
    EXPECT_EQ(GM::GetInstance().Diamond(), 0);
    EXPECT_EQ(requests, std::vector<std::string>{"bottom"});
}

TEST_F(TaskPageTest, RowsFollowProgressCapTheCountAndResetWithTheDay) {
    Open();
    // Progress is added after the page has opened and no frame is stepped before the checks, so
    // the rows must update during Add itself.
    TaskData::GetInstance().Add(kNumber, 12, false);  // 12 reached against a target of 9
    TaskData::GetInstance().Add(kMoves, 5, true);
    // The count stops at the target here, while the achievement page would show 12 of 9.
    EXPECT_EQ(Count(kNumber), "9/9");
    EXPECT_EQ(Row(kNumber)->img_pregress->fillAmount, 1.f);
    EXPECT_EQ(Count(kMoves), "5/40");
    EXPECT_EQ(TextOf(page, "list/row3/desc"), Language::GetText("TXT_NO_40003"));
    EXPECT_EQ(Row(kNumber)->txt_awards->text, std::to_string(Reward(kNumber)));

    // Moves the clock on by 86400 seconds, one full day; the steps then give the open page the
    // chance to notice the new day.
    harness.clock().Advance(24 * 3600);
    harness.Step(2);
    EXPECT_EQ(Count(kNumber), "0/9");
    EXPECT_EQ(Count(kMoves), "0/40");
    EXPECT_EQ(Caption(kNumber), Language::GetText("TXT_NO_20002"));
}

TEST_F(TaskPageTest, TheSecondSkinTakesTheSecondColoursAndTheBackKeyLeads) {
    GM::GetInstance().SetSkinData(2, 0);
    GM::GetInstance().SetLocalSkinID(2);
    Open();
    // A task without progress takes index 0, here from the second skin's set of colours.
    EXPECT_EQ(Row(kMerge)->button->color, Row(kMerge)->m_colors2[0]);
    BackKey();
    EXPECT_EQ(requests, std::vector<std::string>{"main:0"});
    EXPECT_EQ(home()->CurBtnType(), "main");
}

}  // namespace
