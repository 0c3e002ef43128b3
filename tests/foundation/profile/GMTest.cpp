/*
 * Covers the player profile held by GM: level and experience, gems, scores, the saved game, skins
 * and the install date. The tests drive GM and then look at three places that must agree: its
 * getters, the text stored in PlayerPrefs, and the events raised on GlobalEventHandle. GM is a
 * single shared instance, so a test that writes the store directly calls LoadLocalData where the
 * loaded values have to follow. Dates rest on the harness clock, which stands at 2026-03-15 10:00.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/foundation/FoundationTest.h"
#include "foundation/profile/Constant.h"
#include "engine/text/format.h"

using engine::PlayerPrefs;

namespace {

class GMTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // AddExp also moves achievement 1, so the achievement records have to exist before a test
        // runs.
        AchiveData::Initialize();
    }
    GM& gm = GM::GetInstance();
    int ExpOf(int lv) { return Configs::TPlayers.Find(std::to_string(lv))->Exp; }
    // The store is written first because LoadLocalData is what carries the values into GM.
    void StartAt(int lv, int exp) {
        PlayerPrefs::SetInt(Constant::LOCAL_DATA_LEVEL, lv);
        PlayerPrefs::SetInt(Constant::LOCAL_DATA_EXP, exp);
        gm.LoadLocalData();
    }
};

TEST_F(GMTest, FreshInstallDefaults) {
    EXPECT_EQ(PlayerPrefs::GetString(Constant::LOCAL_DATA_INITTIME), engine::FormatDate(harness.clock().Now()));
    EXPECT_EQ(gm.Diamond(), 0);
    EXPECT_EQ(gm.Lv(), 1);
    EXPECT_EQ(gm.Exp(), 0);
    EXPECT_EQ(gm.SkinID(), 1);
    EXPECT_EQ(gm.GetSavedGameID(), 0);
    EXPECT_TRUE(gm.IsNewUser());
    // Being new lasts for the calendar day of the install, so midnight of the next day ends it,
    // even though fewer than 24 hours have passed.
    harness.clock().SetNow(harness.clock().Now().Date().AddDays(1));
    EXPECT_FALSE(gm.IsNewUser());
    gm.Init();  // the install date is kept
    EXPECT_EQ(PlayerPrefs::GetString(Constant::LOCAL_DATA_INITTIME), "2026-03-15");
}

TEST_F(GMTest, AddExpAcrossLevels) {
    struct Case {
        const char* name;
        int lv, exp, add;
        int wantLv, wantExp;
        bool levelled;
    };
    // Thresholds come from the player table, so the cases follow the table when its numbers are
    // tuned.
    const int e1 = ExpOf(1), e2 = ExpOf(2), e119 = ExpOf(119), e120 = ExpOf(120);
    // A level is left only when experience exceeds its row: e1 points stay at level 1, e1 + 1 give
    // level 2 with 1 left over. From 119, e119 + 3 * e120 reaches 120 with too much left, which is
    // cut to e120.
    const Case cases[] = {
        {"exactly the threshold stays", 1, 0, e1, 1, e1, false},
        {"one more point moves up", 1, 0, e1 + 1, 2, 1, true},
        {"two levels at once", 1, 0, e1 + e2 + 5, 3, 5, true},
        {"near the top stops at 120 held at its row", 119, 0, e119 + e120 * 3, 120, e120, true},
        {"at 120 experience is held", 120, e120 - 1, 50, 120, e120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(c.lv, c.exp);
        // Achievement 1 runs on from case to case, so only its growth within this case is
        // compared.
        int achive1 = AchiveData::GetInstance().Get(1).value;
        std::vector<bool> raised;
        GlobalEventHandle::AddExpHandle += {&raised, "t", [&](bool up) { raised.push_back(up); }};
        EXPECT_EQ(gm.AddExp(c.add), c.levelled);
        // The handler captures raised by reference, so it must be gone before this pass of the
        // loop ends.
        GlobalEventHandle::AddExpHandle.Clear();
        EXPECT_EQ(gm.Lv(), c.wantLv);
        EXPECT_EQ(gm.Exp(), c.wantExp);
        EXPECT_EQ(PlayerPrefs::GetInt(Constant::LOCAL_DATA_EXP), c.wantExp);
        EXPECT_EQ(AchiveData::GetInstance().Get(1).value - achive1, c.wantLv - c.lv);
        // A gain raises false once, and a level-up adds a single true, even when two levels are
        // passed at once.
        const std::vector<bool> wantRaised = c.levelled ? std::vector<bool>{false, true} : std::vector<bool>{false};
        EXPECT_EQ(raised, wantRaised);
    }
}

TEST_F(GMTest, BestScoresRiseOnlyAndRaiseTheRefresh) {
    PlayerPrefs::SetString(Constant::LOCAL_RECORD_SCORE, "0,300,0");
    std::vector<std::vector<std::string>> raised;
    GlobalEventHandle::OnRefreshMaxScoreHandle +=
        {&raised, "t", [&](const std::vector<std::string>& a) { raised.push_back(a); }};
    gm.SaveScoreRecord(2, 500);
    EXPECT_EQ(PlayerPrefs::GetString(Constant::LOCAL_RECORD_SCORE), "0,500,0");
    gm.SaveScoreRecord(2, 400);
    gm.SaveScoreRecord(2, 500);
    gm.SaveScoreRecord(4, 900);
    gm.SaveScoreRecord(0, 900);
    // Of the five calls only the first counts: 400 is lower, a second 500 is no improvement, and
    // games 4 and 0 lie outside the three stored entries.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], (std::vector<std::string>{"0", "500", "0"}));
    EXPECT_EQ(gm.GetScoreRecord(2), 500);
    EXPECT_EQ(gm.GetScoreRecord(4), 0);
}

TEST_F(GMTest, CurrentScoresKeepTheOtherGames) {
    gm.SaveScore(3, 30007);
    gm.SaveScore(1, 120);
    // Entries are placed by game number and games without a score are filled with 0, so the order
    // of saving does not matter.
    EXPECT_EQ(PlayerPrefs::GetString(Constant::LOCAL_OLDSCORE), "120,0,30007");
    EXPECT_EQ(gm.GetScore(3), 30007);
}

TEST_F(GMTest, SaveGameSkipsEmptyTextsAndTheSkipPosition) {
    gm.SaveGame("", "", 12.5f, -3.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey(Constant::LOCAL_OLDGAME));
    EXPECT_FALSE(PlayerPrefs::HasKey(Constant::LOCAL_OLDLIFE));
    EXPECT_EQ(gm.GetSavedPos(), (std::pair<float, float>{12.5f, -3.0f}));
    // kSkipPosition in both coordinates keeps the position saved before, while the map and life
    // texts are still stored.
    gm.SaveGame("1,2", "3,0", GM::kSkipPosition, GM::kSkipPosition);
    EXPECT_EQ(gm.GetSavedGameMap(), "1,2");
    EXPECT_EQ(gm.GetSavedLife(), "3,0");
    EXPECT_EQ(gm.GetSavedPos(), (std::pair<float, float>{12.5f, -3.0f}));
}

TEST_F(GMTest, ConsumeGemNeverGoesBelowZero) {
    gm.AddDiamond(150, false);
    int spent = 0;
    GlobalEventHandle::ConsumeDiamondHandle += {&spent, "t", [&](int n) { spent += n; }};
    // A refused spend is all or nothing: the balance stays at 150 and no event is raised.
    EXPECT_FALSE(gm.ConsumeGEM(200));
    EXPECT_EQ(gm.Diamond(), 150);
    EXPECT_EQ(spent, 0);
    EXPECT_TRUE(gm.ConsumeGEM(150));
    EXPECT_EQ(gm.Diamond(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::LOCAL_DATA_DIAMOND), 0);
    EXPECT_EQ(spent, 150);
}

// Tells how the store was asked to commit.
class DurabilityLog final : public engine::StoreBackend {
public:
    // The list is shared because PlayerPrefs takes ownership of the backend, while the test still
    // has to read what was logged.
    explicit DurabilityLog(std::shared_ptr<std::vector<engine::Durability>> commits)
        : commits_(std::move(commits)) {}
    // Starts as an empty store, and Commit reports success without keeping the values.
    std::map<std::string, engine::StoreValue> LoadAll() override { return {}; }
    bool Commit(const std::map<std::string, std::optional<engine::StoreValue>>&, bool,
                engine::Durability durability) override {
        commits_->push_back(durability);
        return true;
    }

private:
    std::shared_ptr<std::vector<engine::Durability>> commits_;
};

TEST_F(GMTest, EveryGemChangeIsFlushedWithItsFrame) {
    auto commits = std::make_shared<std::vector<engine::Durability>>();
    PlayerPrefs::Open(std::make_unique<DurabilityLog>(commits));
    // Loads GM from the new, empty store so that its balance does not come from the one before.
    gm.LoadLocalData();
    gm.AddDiamond(50, false);
    PlayerPrefs::Save();
    gm.ConsumeGEM(20);
    PlayerPrefs::Save();
    EXPECT_FALSE(gm.ConsumeGEM(1000));
    PlayerPrefs::Save();
    gm.AddExp(1);
    PlayerPrefs::Save();
    using engine::Durability;
    // Four saves give three commits, because the refused spend left nothing to write. Both gem
    // changes ask for PowerCut; the experience gain settles for ProcessCrash.
    EXPECT_EQ(*commits, (std::vector{Durability::PowerCut, Durability::PowerCut, Durability::ProcessCrash}))
        << "a refused spend changes nothing, and experience is not paid for";
}

TEST_F(GMTest, LentSkinExpiresAfterThreeWholeDays) {
    // The two lists run in parallel, one entry for each skin. Here 2 marks a skin on loan with its
    // start date beside it, and the end of the loan turns it into 1.
    PlayerPrefs::SetString(Constant::LOCALDATA_SKIN_DATA, "0,2");
    PlayerPrefs::SetString(Constant::LOCALDATA_SKIN_FREE_TIME, "-1,2026-03-11");
    int transformed = 0;
    GlobalEventHandle::DoTransiformSkin += {&transformed, "t", [&] { ++transformed; }};
    gm.SetLocalSkinID(2);
    gm.ResetSkinFreeTime();  // 4 days back at 10:00: (now - (date + 3 days)).Days == 1
    EXPECT_EQ(gm.GetSkinData(), (std::vector<int>{0, 1}));
    EXPECT_EQ(gm.SkinID(), 1);
    // One event comes from putting on skin 2, the other from falling back to skin 1 when the loan
    // ends.
    EXPECT_EQ(transformed, 2);

    PlayerPrefs::SetString(Constant::LOCALDATA_SKIN_DATA, "0,2");
    PlayerPrefs::SetString(Constant::LOCALDATA_SKIN_FREE_TIME, "-1,2026-03-12");
    gm.ResetSkinFreeTime();  // three days and ten hours: not yet
    EXPECT_EQ(gm.GetSkinData(), (std::vector<int>{0, 2}));
}

TEST_F(GMTest, AShortSkinListNeverOwnsTheSkinsItDoesNotName) {
    PlayerPrefs::SetString(Constant::LOCALDATA_SKIN_DATA, "2");
    // A skin the stored list does not reach is read as 1, and the next write stores the full list.
    EXPECT_EQ(gm.GetSkinData(), (std::vector<int>{2, 1}));
    EXPECT_TRUE(gm.SetSkinData(1, 0));
    EXPECT_EQ(PlayerPrefs::GetString(Constant::LOCALDATA_SKIN_DATA), "0,1");
}

TEST_F(GMTest, MalformedStoredValuesReadAsDefaultsAndAreRewrittenOnTheNextStore) {
    PlayerPrefs::SetString(Constant::LOCAL_OLDSCORE, "12,x,3");
    PlayerPrefs::SetString(Constant::LOCAL_DATA_INITTIME, "2026-13-40");
    PlayerPrefs::SetString(Constant::LOCAL_G003_RECORD_SCORE + std::string("301"), "abc");
    // One unreadable entry spoils the whole list: game 1 gives 0 although its own entry is a valid
    // 12.
    EXPECT_EQ(gm.GetScore(1), 0);
    EXPECT_TRUE(gm.IsNewUser());
    gm.Init();  // start-up stores today in place of the malformed install date
    EXPECT_EQ(PlayerPrefs::GetString(Constant::LOCAL_DATA_INITTIME), "2026-03-15");
    harness.clock().Advance(86400);
    EXPECT_FALSE(gm.IsNewUser());
    // For this record -1 means that none is stored, which keeps it apart from a real score of 0.
    EXPECT_EQ(gm.GetG003ScoreRecord(301), -1);
    EXPECT_TRUE(harness.Logged(Constant::LOCAL_OLDSCORE));
    EXPECT_EQ(PlayerPrefs::GetString(Constant::LOCAL_OLDSCORE), "12,x,3");  // not repaired by a read
    gm.SaveScore(2, 40);
    // The new list is built on the zeros that were read, so the old 12 and 3 are gone after this
    // write.
    EXPECT_EQ(PlayerPrefs::GetString(Constant::LOCAL_OLDSCORE), "0,40,0");
    gm.SaveG003ScoreRecord(301, 30002);
    EXPECT_EQ(gm.GetG003ScoreRecord(301), 30002);
}

TEST_F(GMTest, RandomStatusBounds) {
    // The draw is random, so the two ends are tried 200 times: 1 must never hit and 100 must never
    // miss.
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(gm.IsRandomStatus(1));
        EXPECT_TRUE(gm.IsRandomStatus(100));
    }
}

TEST_F(GMTest, FirstFinishCountStopsAtTen) {
    // Two calls more than the limit show that the stored count stays at 10.
    for (int i = 0; i < 12; ++i) gm.SetFirstFinishGame();
    EXPECT_EQ(PlayerPrefs::GetInt(Constant::LOCAL_ISFRISTFINISH), 10);
    EXPECT_FALSE(gm.IsFirstFinishGame());
}

}  // namespace
