/*
 * Checks how stored dates and a fake clock drive the daily reset and the sign-in streak. A test
 * writes PlayerPrefs or launches the app, moves the clock, then steps frames and counts the resets
 * that GlobalTimer raises. PlayerPrefs carry the stored day, the last sign-in and the seven-entry
 * list across a relaunch, while the singletons are started afresh. The streak table skips the
 * launch and calls the sign-in step directly.
 */
#include <gtest/gtest.h>

#include "tests/foundation/FoundationTest.h"
#include "engine/text/format.h"
#include "foundation/profile/Constant.h"
#include "foundation/clock/GlobalTimer.h"
#include "foundation/clock/LoginData.h"
#include "foundation/startup/Main.h"

using engine::DateTime;
using engine::PlayerPrefs;

namespace {

// Starts the process's foundation the way the main scene does, on the fake clock.
class DayClockTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        Main::ResetProcessState();
    }
    // Acts as a launch: process state is reset and the old main object destroyed at once, so two
    // Main components never run side by side. Stored preferences survive, which lets a second call
    // play the next day's start.
    void StartApp() {
        Main::ResetProcessState();
        if (mainObject_) engine::DestroyImmediate(mainObject_);
        mainObject_ = engine::GameObject::Create("main");
        mainObject_->AddComponent<Main>();
    }
    engine::GameObject* mainObject_ = nullptr;
    void SetNow(int y, int mo, int d, int h = 10, int mi = 0) { harness.clock().SetNow(DateTime::Make(y, mo, d, h, mi)); }
    std::string SignData() { return PlayerPrefs::GetString(Constant::LOCAL_SIGNINDATA, "-1"); }
    int Count() { return LoginData::GetInstance().GetSerialLoginCount(); }
    int resets = 0;
    // Subscribes to the GlobalTimer instance that exists now, so call it after StartApp or Discard
    // and before the first Step that may raise a reset.
    void CountResets() {
        GlobalTimer::GetInstance().RefreshHandle += {this, "t", [this] { ++resets; }};
    }
};

TEST_F(DayClockTest, InstallDayTouchesNoSignInAndNoDayChange) {
    StartApp();
    CountResets();
    harness.Step(3);
    EXPECT_EQ(SignData(), "-1");
    EXPECT_EQ(PlayerPrefs::GetString(Constant::LOCAL_TIMER), "2026-03-15");
    EXPECT_EQ(resets, 0);
    harness.clock().Advance(13 * 3600);  // still within 24 h of the start
    harness.Step();
    EXPECT_EQ(resets, 0);
    // 13 h plus 11 h and 1 s is one second past 24 h. With no stored day at launch, the period
    // runs from the start moment and not from midnight.
    harness.clock().Advance(11 * 3600 + 1);
    harness.Step();
    EXPECT_EQ(resets, 1);  // 24 hours after the start moment
}

TEST_F(DayClockTest, StartOnTheNextDayCountsOnceAndChangesDayOnTheFirstFrame) {
    StartApp();
    harness.Step();
    // Gives the task a value of 5, so that the 0 read after the day change proves that the reset
    // cleared it.
    TaskData::GetInstance().Add(100101, 5, true);
    SetNow(2026, 3, 16, 8);
    StartApp();
    // The sign-in is counted during the launch itself, before any frame has run; the reset waits
    // for the first Step.
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(SignData(), "1,0,0,0,0,0,0");
    CountResets();
    harness.Step();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(TaskData::GetInstance().Get(100101).value, 0);
    EXPECT_EQ(SignData(), "1,0,0,0,0,0,0");  // the chain's sign-in step finds the same day
    harness.Step();
    EXPECT_EQ(resets, 1);
}

TEST_F(DayClockTest, LeftRunningChangesAtMidnightThenEvery24Hours) {
    // A stored day counts from its midnight, so the first change is due at 00:00 on the 16th,
    // whatever the launch hour. The next is due 24 hours later: 23:59 is too early, 00:01 on the
    // 17th is late enough.
    PlayerPrefs::SetString(Constant::LOCAL_TIMER, "2026-03-15");
    StartApp();
    CountResets();
    harness.Step();
    EXPECT_EQ(resets, 0);
    SetNow(2026, 3, 16, 0, 0);
    harness.Step();
    EXPECT_EQ(resets, 1);
    SetNow(2026, 3, 16, 23, 59);
    harness.Step();
    EXPECT_EQ(resets, 1);
    SetNow(2026, 3, 17, 0, 1);
    harness.Step();
    EXPECT_EQ(resets, 2);
}

// Each row sets the count, the list and the last sign-in, then runs one sign-in on the 15th. A
// sign-in puts 1 at the index of the old count: count 3 sets index 3 and becomes 4. A missed day
// outranks an unclaimed 1, so the row with count 5 restarts although its list still holds one.
TEST_F(DayClockTest, SignInStreakRules) {
    auto& login = LoginData::GetInstance();
    struct Case {
        const char* name;
        int count;
        std::string data;
        std::string last;
        std::string wantData;
        int wantCount;
    };
    const Case cases[] = {
        {"first count", 0, "-1", "-1", "1,0,0,0,0,0,0", 1},
        {"next day after a claim", 3, "0,0,0,0,0,0,0", "2026-03-14", "0,0,0,1,0,0,0", 4},
        {"unclaimed entry blocks", 3, "0,0,1,0,0,0,0", "2026-03-14", "0,0,1,0,0,0,0", 3},
        {"a missed day starts again", 5, "0,0,0,0,1,0,0", "2026-03-12", "1,0,0,0,0,0,0", 1},
        {"same day does nothing", 2, "0,1,0,0,0,0,0", "2026-03-15", "0,1,0,0,0,0,0", 2},
        {"past seven clears the list", 7, "0,0,0,0,0,0,0", "2026-03-14", "1,0,0,0,0,0,0", 1},
        {"last sign-in a day ahead", 2, "0,0,0,0,0,0,0", "2026-03-17", "1,0,0,0,0,0,0", 1},
        {"less than a day ahead is the same day", 2, "0,0,0,0,0,0,0", "2026-03-16", "0,0,0,0,0,0,0", 2},
        {"malformed list reads as zeros", 2, "1,x", "2026-03-14", "0,0,1,0,0,0,0", 3},
        {"malformed last sign-in starts the streak again", 4, "0,0,0,0,0,0,0", "14.03.2026", "1,0,0,0,0,0,0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        login.SetSerialLoginCount(c.count);
        PlayerPrefs::SetString(Constant::LOCAL_SIGNINDATA, c.data);
        PlayerPrefs::SetString(Constant::LOCAL_LASTLOGIN, c.last);
        login.RunSerialDay();
        EXPECT_EQ(SignData(), c.wantData);
        EXPECT_EQ(Count(), c.wantCount);
    }
}

TEST_F(DayClockTest, AClockSetBackCountsAsAChange) {
    StartApp();
    CountResets();
    harness.Step();
    // The clock now stands on the day before the stored one. The change is raised once for a
    // backward move too.
    SetNow(2026, 3, 14, 9);
    harness.Step();
    EXPECT_EQ(resets, 1);
}

TEST_F(DayClockTest, MalformedStoredDayReadsAsNow) {
    PlayerPrefs::SetString(Constant::LOCAL_TIMER, "15/03/2026");
    StartApp();
    CountResets();
    harness.Step(2);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(PlayerPrefs::GetString(Constant::LOCAL_TIMER), "2026-03-15");
}

TEST_F(DayClockTest, GetInstanceBeforeInitializeSeesNoChangeOnItsFirstFrame) {
    // Drops the instance so that GetInstance builds one that Main never initialized; its first
    // Update must not take the unset day for a change.
    GlobalTimer::Discard();
    CountResets();
    GlobalTimer::GetInstance().Update();
    EXPECT_EQ(resets, 0);
}

TEST_F(DayClockTest, PlayTimeCountersAreLoggedAndZeroCountersWriteNothing) {
    StartApp();
    harness.Step(30);
    auto& timer = GlobalTimer::GetInstance();
    // The mini counter is still zero after 30 frames, so nothing is logged. The total counter has
    // run, so it is logged and then set back to zero.
    timer.TrackMiniTime();
    EXPECT_FALSE(harness.Logged("Mini Time:"));
    timer.TrackTotalTime();
    EXPECT_TRUE(harness.Logged("Total Time:"));
    EXPECT_EQ(timer.GameTotalTime(), 0);
}

}  // namespace
