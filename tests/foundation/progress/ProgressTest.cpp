/*
 * Follows achievements and daily tasks from first start through counting, claiming, reset and
 * restart. AchiveData and TaskData keep one record for each achievement type or task, store it as
 * "type,value,key,status" text in PlayerPrefs, and take the goals from the configuration tables.
 * Add moves a value and may make the record claimable; Finish claims it, which for an achievement
 * moves on to the next tier. Refresh events and the dots of DotManager show those changes to the
 * player.
 */
#include <gtest/gtest.h>

#include "tests/foundation/FoundationTest.h"
#include "engine/core/component.h"
#include "foundation/progress/DotManager.h"

using engine::PlayerPrefs;

namespace {

class ProgressTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        TaskData::Initialize();
        AchiveData::Initialize();
    }
    // A restart of the process: the managers read the store again.
    void Restart() {
        // Both managers are dropped before the tables are loaded again, and made anew only
        // afterwards, because they match their stored records against the table rows.
        AchiveData::Discard();
        TaskData::Discard();
        ASSERT_TRUE(Configs::LoadConfig());
        TaskData::Initialize();
        AchiveData::Initialize();
    }
    AchiveData& achives() { return AchiveData::GetInstance(); }
    TaskData& tasks() { return TaskData::GetInstance(); }
    // The result of Find is dereferenced unchecked, so the id must be in the table.
    const TAchive& Row(int id) { return *Configs::TAchives.Find(std::to_string(id)); }
};

TEST_F(ProgressTest, FirstStartStoresEveryRecordInProgress) {
    for (int type = 1; type <= 6; ++type) {
        LocalData r;
        ASSERT_TRUE(LocalData::Parse(PlayerPrefs::GetString(AchiveData::GetLocalKey(type)), r)) << type;
        EXPECT_EQ(r.type, type);
        // Type 1 counts the player level, which begins at 1; the others begin at 0. The first tier
        // of a type is type * 100 + 1, so type 4 starts at 401.
        EXPECT_EQ(r.value, type == 1 ? 1 : 0);
        EXPECT_EQ(r.key, type * 100 + 1);
        EXPECT_EQ(r.status, -1);
    }
    for (int id = 100101; id <= 100105; ++id)
        EXPECT_EQ(PlayerPrefs::GetString(TaskData::GetLocalKey(id)), "-1,0," + std::to_string(id) + ",-1");
}

TEST_F(ProgressTest, ChainAdvancesTierByTierUntilTheLastIsClaimed) {
    int type = 4;
    int id = type * 100 + 1;
    std::vector<int> ids;
    // A Next of 0 ends the chain, so ids holds the tiers in the order they are claimed.
    for (; id != 0; id = Row(id).Next) ids.push_back(id);
    achives().Add(type, Row(ids.back()).Value + 5, true);  // enough for every tier
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(achives().Get(type).key, ids[i]);
        EXPECT_EQ(achives().Get(type).status, AchiveData::ACHIVE_STATUS_FINISHED);
        // The value carries over to the next tier. As it covers the last goal, that tier is
        // claimable at once, and one claim is needed for each tier.
        EXPECT_TRUE(achives().Finish(type));
    }
    EXPECT_EQ(achives().Get(type).status, AchiveData::ACHIVE_STATUS_RECEIVED);
    EXPECT_FALSE(achives().Finish(type));
    // Once the last tier is claimed, further counts must not make it claimable a second time.
    achives().Add(type, 1000, true);
    EXPECT_EQ(achives().Get(type).status, AchiveData::ACHIVE_STATUS_RECEIVED);
}

TEST_F(ProgressTest, ClaimOntoATierNotYetReachedGoesBackInProgress) {
    // Exactly the goal of 201 is enough to claim it, but the same value falls short of 202.
    achives().Add(2, Row(201).Value, true);
    ASSERT_TRUE(achives().Finish(2));
    EXPECT_EQ(achives().Get(2).key, 202);
    EXPECT_EQ(achives().Get(2).status, AchiveData::ACHIVE_STATUS_FINISHING);
    EXPECT_FALSE(achives().Finish(2));
}

TEST_F(ProgressTest, SetValuesNeverMoveDownButAddedCountsDo) {
    // With false the number is a new reading, kept only if higher, so 300 after 1200 is ignored.
    // With true it is added: 3 and then 2 give 5.
    achives().Add(5, 1200, false);
    achives().Add(5, 300, false);
    EXPECT_EQ(achives().Get(5).value, 1200);
    tasks().Add(100103, 8, false);
    tasks().Add(100103, 6, false);
    EXPECT_EQ(tasks().Get(100103).value, 8);
    tasks().Add(100101, 3, true);
    tasks().Add(100101, 2, true);
    EXPECT_EQ(tasks().Get(100101).value, 5);
}

TEST_F(ProgressTest, AddRaisesRefreshesAndLightsTheDots) {
    auto* home = engine::GameObject::Create("home");
    auto* achievDot = engine::GameObject::Create("achievDot", home);
    auto* taskDot = engine::GameObject::Create("taskDot", home);
    auto* dots = home->AddComponent<DotManager>();
    dots->m_achievDot = achievDot;
    dots->m_taskDot = taskDot;
    harness.Step();
    EXPECT_FALSE(achievDot->activeSelf());
    EXPECT_FALSE(taskDot->activeSelf());

    std::vector<int> refreshed;
    GlobalEventHandle::OnRefreshAchiveHandle += {&refreshed, "t", [&](int t) { refreshed.push_back(t); }};
    achives().Add(5, Row(501).Value + 200, false);
    // One refresh is for the changed value and one for the status turning claimable.
    EXPECT_EQ(refreshed, (std::vector<int>{5, 5}));
    EXPECT_TRUE(achievDot->activeSelf());
    refreshed.clear();
    achives().Add(5, 1, true);  // already claimable: one refresh, no status change
    EXPECT_EQ(refreshed, (std::vector<int>{5}));

    tasks().Add(100105, 2, true);
    EXPECT_TRUE(taskDot->activeSelf());
    EXPECT_TRUE(tasks().Finish(100105));
    // No other task is waiting to be claimed, so this claim puts the dot out.
    EXPECT_FALSE(taskDot->activeSelf());
    EXPECT_EQ(tasks().Get(100105).status, TaskData::TASK_STATUS_RECEIVED);
}

TEST_F(ProgressTest, ProgressCountsWithoutAHomeScreen) {
    // Progress is counted during play as well, when no DotManager exists to be lit.
    ASSERT_EQ(DotManager::GetInstance(), nullptr);
    tasks().Add(100102, 1000, true);
    EXPECT_EQ(tasks().Get(100102).status, TaskData::TASK_STATUS_FINISHED);
}

TEST_F(ProgressTest, ResetClearsEveryTaskIncludingUnclaimedOnes) {
    // One task is left finished but unclaimed and another is claimed, so the reset is tried on
    // both states.
    tasks().Add(100101, 500, true);
    tasks().Add(100105, 2, true);
    ASSERT_TRUE(tasks().Finish(100105));
    tasks().Reset();
    for (int id = 100101; id <= 100105; ++id) {
        EXPECT_EQ(tasks().Get(id).value, 0);
        EXPECT_EQ(tasks().Get(id).status, TaskData::TASK_STATUS_FINISHING);
    }
}

TEST_F(ProgressTest, RecordsAreReadBackAfterARestart) {
    achives().Add(2, 42, true);
    tasks().Add(100102, 7, true);
    Restart();
    EXPECT_EQ(achives().Get(2).value, 42);
    EXPECT_EQ(tasks().Get(100102).value, 7);
}

TEST_F(ProgressTest, AClaimedLastTierMovesOnWhenTheTableGainsATier) {
    TempAssets assets;
    assets.Write("Achive", R"([{"ID":101,"Type":1,"Next":0,"Value":2},{"ID":201,"Type":2,"Value":5},
        {"ID":301,"Type":3,"Value":5},{"ID":401,"Type":4,"Value":5},{"ID":501,"Type":5,"Value":5},
        {"ID":601,"Type":6,"Value":5}])");
    Restart();
    // Type 1 already stands at 1, so it reaches 6, past the goal of 2. With Next at 0 the claim
    // ends the chain.
    achives().Add(1, 5, true);
    ASSERT_TRUE(achives().Finish(1));
    ASSERT_EQ(achives().Get(1).status, AchiveData::ACHIVE_STATUS_RECEIVED);
    assets.Write("Achive", R"([{"ID":101,"Type":1,"Next":102,"Value":2},{"ID":102,"Type":1,"Value":20},
        {"ID":201,"Type":2,"Value":5},{"ID":301,"Type":3,"Value":5},{"ID":401,"Type":4,"Value":5},
        {"ID":501,"Type":5,"Value":5},{"ID":601,"Type":6,"Value":5}])");
    Restart();
    // The restart finds a claimed record whose row now names a successor and moves it to 102. The
    // value of 6 is below the new goal of 20, so the tier is in progress.
    EXPECT_EQ(achives().Get(1).key, 102);
    EXPECT_EQ(achives().Get(1).status, AchiveData::ACHIVE_STATUS_FINISHING);
}

TEST_F(ProgressTest, AMalformedRecordIsReadAsNotStored) {
    PlayerPrefs::SetString(AchiveData::GetLocalKey(3), "3,x,301");
    PlayerPrefs::SetString(TaskData::GetLocalKey(100104), "garbage");
    Restart();
    EXPECT_EQ(achives().Get(3).value, 0);
    EXPECT_EQ(achives().Get(3).status, -1);
    // Unlike a bad score list, the bad record is replaced at start-up by a fresh one for the first
    // tier, and its key is logged.
    EXPECT_EQ(PlayerPrefs::GetString(AchiveData::GetLocalKey(3)), "3,0,301,-1");
    EXPECT_EQ(tasks().Get(100104).value, 0);
    EXPECT_TRUE(harness.Logged(AchiveData::GetLocalKey(3)));
}

}  // namespace
