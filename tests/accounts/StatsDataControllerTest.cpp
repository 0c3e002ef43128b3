#include "AccountsFixture.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_manager.h"

namespace {

using backend::test::Fault;
using backend::test::FaultyProxy;
using engine::DateTime;
using engine::PlayerPrefs;

// Uses the writer of the accounts code, so stored records can be compared as whole strings. A
// fresh stamp has the count 0.
std::string Record(const char* date, int count = 0) {
    return backend::WriteOnlineTime({date, count});
}

class PostLoginTest : public AccountsTest {
protected:
    bool InMainScene() const { return engine::SceneManager::GetActiveScene().name() == "MainScene"; }
};

TEST_F(PostLoginTest, TheChainFillsTheServiceAndOpensTheMainScene) {
    standIns.SetTime(DateTime::Make(2026, 12, 18, 9, 30, 0));
    stats->LoadData();
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return InMainScene(); }));
    EXPECT_EQ(stats->playFabID, player);
    EXPECT_EQ(stats->userAccountInfo.PlayFabId, player);
    // One service moment in three forms: this text, the parsed time below and the date inside the
    // stored record.
    EXPECT_EQ(stats->serverTimeStr, "12/18/2026 09:30:00");
    EXPECT_EQ(stats->lastLoginTime, DateTime::Make(2026, 12, 18, 9, 30, 0));
    EXPECT_EQ(Stored("OnlineTime"), Record("12/18/2026 09:30:00"));
    EXPECT_EQ(screens->loadings, 1);
    EXPECT_EQ(screens->failures, 0);
    for (const char* line : {"PlayFab: Getting player profile...", "PlayFab: Get player profile success!..",
                             "PlayFab: Getting User Account Info...", "PlayFab: Get User Account Info success!.."})
        EXPECT_EQ(LogCount(line), 1) << line;
    // No log line carries the guest credential or a session ticket.
    for (const std::string& line : h.logs()) {
        EXPECT_EQ(line.find("guest-one"), std::string::npos) << line;
        EXPECT_EQ(line.find("SessionTicket"), std::string::npos) << line;
    }
}

TEST_F(PostLoginTest, EachFailedStepReportsOnceHidesTheLoadingAndTheRetryGoesOn) {
    standIns.SetTime(DateTime::Make(2026, 12, 18, 9, 30, 0));
    // onOperators picks the proxy that gets the fault. bodyPart narrows it to requests containing
    // that text, needed where one path carries calls to several server functions; empty means no
    // narrowing.
    struct Case {
        const char* name;
        bool onOperators;
        const char* path;
        Fault fault;
        const char* bodyPart;
    };
    for (const Case& c : std::vector<Case>{
             {"profile refused", false, "/Client/GetPlayerProfile", Fault::Error, ""},
             {"trusted server refuses", true, "/GetUserAccountInfo", Fault::Error, ""},
             {"time stalls past the timeout", false, "/Client/GetTime", Fault::Stall, ""},
             {"stamp dropped", false, "/Client/ExecuteCloudScript", Fault::Drop, "StampOnlineTime"},
         }) {
        SCOPED_TRACE(c.name);
        FaultyProxy backendProxy(standIns.backend().Url());
        FaultyProxy operatorsProxy(standIns.operators().Url());
        // The short timeout of 600 ms lets the stalled case fail quickly. The new client needs a
        // sign-in of its own, which runs before the fault is armed.
        UseClient(standIns.NewClient(backendProxy.Url(), operatorsProxy.Url(), std::chrono::milliseconds(600)));
        SignInAgain();
        // The case before has left a stamp, and each case has to begin without one.
        Unstore("OnlineTime");
        (c.onOperators ? operatorsProxy : backendProxy).Arm(c.path, c.fault, 1, c.bodyPart);
        // The case before ended in the main scene; without going back, the check for reaching it
        // would hold from the start.
        engine::SceneManager::LoadScene("LogInScene");
        h.Step();
        NewScreens();

        stats->LoadData();
        Settle();
        // One more second of frames, so that a second report of the same failure would show in the
        // counts.
        engine::testing::PumpFor(h, 1.0);
        EXPECT_EQ(screens->failures, 1);
        EXPECT_EQ(screens->hides, 1);
        EXPECT_FALSE(InMainScene());
        ASSERT_TRUE(screens->retry);
        // In the dropped case the server may have written the stamp although its answer was lost;
        // a step that fails earlier leaves it absent.
        std::string stamped = Stored("OnlineTime");

        // The fault was armed for one request, so this attempt gets through.
        screens->retry();
        ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return InMainScene(); }));
        EXPECT_EQ(screens->failures, 1);
        // A stamp the server made before the answer was lost is kept, not made again.
        if (stamped != "<absent>") {
            EXPECT_EQ(Stored("OnlineTime"), stamped);
        }
        Settle();
    }
}

TEST_F(PostLoginTest, AKeyNeverStoredReadsAsNoDataAndServerKeysCannotBeWrittenHere) {
    std::string reason;
    // A missing key ends in the failure callback with a reason, not in the success callback with
    // an empty text.
    stats->GetPlayerData("Nothing", [](const std::string&) {}, [&](const std::string& r) { reason = r; });
    bool failed = false;
    // The service refuses this key to the player's client, so the value stays the 0 it had.
    stats->SetPlayerData("DailyToken", "99999", [] {}, [&] { failed = true; });
    Settle();
    EXPECT_EQ(reason, "NoData");
    EXPECT_TRUE(failed);
    EXPECT_EQ(LogCount("PlayFab: Got error setting Player Data"), 1);
    EXPECT_EQ(Stored("DailyToken"), "0");
}

class DayCheckTest : public AccountsTest {
protected:
    // Runs one check and returns the count it reported (-1: none).
    int Check() {
        // Counts start at 0, so -1 can only mean that no completion came. The callback writes to
        // this local, so the calls must settle before the method returns.
        int reported = -1;
        stats->GetDailyOnlineTimeOnServer([&](int count) { reported = count; });
        Settle();
        return reported;
    }
};

TEST_F(DayCheckTest, TheFirstCheckStampsTheRecordAndLeavesTheBudget) {
    Seed("DailyToken", "40");
    standIns.SetTime(DateTime::Make(2026, 12, 17, 8, 0, 0));
    // With no earlier record there is no old day to close: the record is stamped, but the budget
    // of 40 is neither reset nor refilled.
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(Stored("OnlineTime"), Record("12/17/2026 08:00:00"));
    EXPECT_EQ(Stored("DailyToken"), "40");
}

TEST_F(DayCheckTest, ANewServiceDayResetsAndRefillsTheBudgetAndDeletesTheListedKeys) {
    // The local keys to be deleted when a new day begins.
    stats->data = {"VIP2", "TRY"};
    PlayerPrefs::SetInt("VIP2", 900);
    PlayerPrefs::SetInt("TRY", 1);
    PlayerPrefs::SetInt(VIP::DAILY_RATE_COUNT, 1);
    Seed("VIP", "2");
    Seed("DailyToken", "-50");
    Seed("OnlineTime", Record("12/17/2026 23:59:50", 4));
    // Only 15 seconds after the stored time, but on the next date: the calendar day decides, not
    // the time passed.
    standIns.SetTime(DateTime::Make(2026, 12, 18, 0, 0, 5));
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(Stored("OnlineTime"), Record("12/18/2026 00:00:05"));
    // The budget for VIP 2 replaces what was left; adding it to -50 would give 4450.
    EXPECT_EQ(Stored("DailyToken"), "4500");
    // This key is set to 0 and not deleted, which the default of -1 tells apart.
    EXPECT_EQ(PlayerPrefs::GetInt(VIP::DAILY_RATE_COUNT, -1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("VIP2"));
    EXPECT_FALSE(PlayerPrefs::HasKey("TRY"));
    EXPECT_EQ(LogCount("NewDayy"), 1);
    EXPECT_EQ(LogCount("Succesful"), 1);
    EXPECT_EQ(LogCount("Data DELETE VIP2"), 1);
}

TEST_F(DayCheckTest, TheSameServiceDayWritesNothing) {
    Seed("OnlineTime", Record("12/18/2026 00:00:05", 2));
    Seed("DailyToken", "30");
    // Almost 24 hours after the record but on the same date, so the count of 2 is reported and the
    // record keeps its old time.
    standIns.SetTime(DateTime::Make(2026, 12, 18, 23, 59, 59));
    EXPECT_EQ(Check(), 2);
    EXPECT_EQ(Stored("OnlineTime"), Record("12/18/2026 00:00:05", 2));
    EXPECT_EQ(Stored("DailyToken"), "30");
}

TEST_F(DayCheckTest, AnUnreadableRecordOrOneWithoutADateIsStampedAgain) {
    standIns.SetTime(DateTime::Make(2026, 12, 18, 7, 0, 0));
    // Broken JSON, an empty date and a text that is no date are all handled like a missing record:
    // stamped with count 0, and the budget of 30 left alone.
    for (const std::string& bad : {std::string("{broken"), Record(""), Record("yesterday")}) {
        SCOPED_TRACE(bad);
        Seed("OnlineTime", bad);
        Seed("DailyToken", "30");
        EXPECT_EQ(Check(), 0);
        EXPECT_EQ(Stored("OnlineTime"), Record("12/18/2026 07:00:00"));
        EXPECT_EQ(Stored("DailyToken"), "30");
    }
}

TEST_F(DayCheckTest, OverlappingChecksResetTheDayOnce) {
    Seed("VIP", "1");
    Seed("OnlineTime", Record("12/17/2026 10:00:00"));
    standIns.SetTime(DateTime::Make(2026, 12, 18, 10, 0, 0));
    std::vector<int> reported;
    // All three start before any answer is in, so each may still see the old day. Every one must
    // complete, but only one may reset.
    for (int i = 0; i < 3; ++i) stats->GetDailyOnlineTimeOnServer([&](int count) { reported.push_back(count); });
    Settle();
    EXPECT_EQ(reported, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(LogCount("NewDayy"), 1);
    // The budget for VIP 1, where VIP 2 gets 4500 above.
    EXPECT_EQ(Stored("DailyToken"), "1000");

    // A second device of the same player that still saw the old day finds the server already moved on.
    auto json = Function(backend::fn::StartServiceDay);
    // The default is true, so an answer without the field fails the check too.
    EXPECT_FALSE(json.value("NewDay", true));
}

TEST_F(DayCheckTest, AFailedTimeReadEndsTheCheckWithoutACompletion) {
    FaultyProxy proxy(standIns.backend().Url());
    UseClient(standIns.NewClient(proxy.Url()));
    SignInAgain();
    proxy.Arm("/Client/GetTime", Fault::Error);
    bool failed = false;
    int reported = -1;
    stats->GetDailyOnlineTimeOnServer([&](int count) { reported = count; }, [&] { failed = true; });
    Settle();
    EXPECT_TRUE(failed);
    EXPECT_EQ(reported, -1);
    // The time is read before anything is written, so a failed read leaves no record behind.
    EXPECT_EQ(Stored("OnlineTime"), "<absent>");
}

}  // namespace
