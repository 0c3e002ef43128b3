/*
 * Checks the seven-day sign-in page inside the home scene: what each day shows, what a claim pays
 * and how the page moves on a day later. Prepare writes the login record before HomeTest loads the
 * scene, so the start itself makes day 3 claimable. The cases then tap through the real page and
 * dialog and compare the day states with the gems and the stored sign-in data.
 */
#include <gtest/gtest.h>

#include "engine/data/store.h"
#include "foundation/clock/LoginData.h"
#include "foundation/config/Configs.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/dialogs/ToastManager.h"
#include "foundation/profile/Constant.h"
#include "home/ActivityDay.h"
#include "home/ActivityPage.h"
#include "tests/home/HomeFixture.h"

namespace {

// The third day in a row: days 1 and 2 claimed, day 3 claimable since this start.
class ActivityTest : public HomeTest {
protected:
    void Prepare() override {
        engine::PlayerPrefs::SetString(Constant::LOCAL_DATA_INITTIME, "2026-03-01");
        engine::PlayerPrefs::SetInt(Constant::LOCAL_SERIALLOGIN, 2);
        // Every entry starts at 0, and a claimed day's entry is 0 as well, so day 3 can only
        // become claimable through the login at this start.
        engine::PlayerPrefs::SetString(Constant::LOCAL_SIGNINDATA, "0,0,0,0,0,0,0");
        engine::PlayerPrefs::SetString(Constant::LOCAL_LASTLOGIN, "2026-03-14");
    }
    std::vector<ActivityDay::State> States() {
        std::vector<ActivityDay::State> out;
        // Reads the state each day last drew, not the login record, so a page that has not redrawn
        // still gives its old states.
        for (auto& day : Find("home/panel_content/activity")->GetComponent<ActivityPage>()->m_days)
            out.push_back(day->Shown());
        return out;
    }
    // Taken from the config table, so the expected reward follows the table when its amounts
    // change.
    int Item(int day) { return Configs::TActivitys.Find(std::to_string(day))->Item; }
    static constexpr auto C = ActivityDay::State::Claimed;
    static constexpr auto N = ActivityDay::State::Claimable;
    static constexpr auto U = ActivityDay::State::Upcoming;
};

TEST_F(ActivityTest, TheClaimableDayPaysOnceAndTheRecordMovesOnTheNextDay) {
    Tap("home/buttons/activity", 0.2f);
    ASSERT_EQ(home()->CurBtnType(), "activity");
    EXPECT_EQ(States(), (std::vector{C, C, N, U, U, U, U}));

    // Rewards are checked as a difference from this amount, so the starting gems do not matter.
    const int gems = GM::GetInstance().Diamond();
    Tap("home/panel_content/activity/panel/days/day3", 0.4f);
    engine::GameObject* dialog = DialogManager::Instance()->Top();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Find("panel/amount")->GetComponent<engine::Text>()->text, "+" + std::to_string(Item(3)));
    Tap("DialogLayer/mask/activityAwards/panel/button");
    EXPECT_EQ(GM::GetInstance().Diamond(), gems + Item(3));
    // The entries count from 0, so index 2 is day 3.
    EXPECT_EQ(LoginData::GetInstance().GetSignInData()[2], 0);
    EXPECT_FALSE(DialogManager::Instance()->IsShow());
    EXPECT_EQ(States(), (std::vector{C, C, C, U, U, U, U}));

    Tap("home/panel_content/activity/panel/days/day3", 0.4f);  // claimed: a toast, no dialog, no gems
    EXPECT_FALSE(DialogManager::Instance()->IsShow());
    EXPECT_EQ(ToastManager::GetInstance()->List().size(), 1u);
    EXPECT_EQ(GM::GetInstance().Diamond(), gems + Item(3));

    // The scene is not reloaded: the running app has to notice the new day by itself in the next
    // frame.
    harness.clock().Advance(24 * 3600);
    harness.Step();
    Tap("home/panel_content/activity/back", 0.6f);  // the page redraws when it is shown again
    Tap("home/buttons/activity", 0.2f);
    EXPECT_EQ(States(), (std::vector{C, C, C, N, U, U, U}));
}

TEST_F(ActivityTest, TheBackKeyLeavesThePage) {
    Tap("home/buttons/activity", 0.2f);
    BackKey();
    EXPECT_EQ(home()->CurBtnType(), "main");
    // The key is used up by leaving the page; it must not also count as a request to quit.
    EXPECT_FALSE(engine::Application::QuitRequested());
}

}  // namespace
