// The random run's checks catch what they are for: played on the fixture scene's faulty buttons, and
// on store files made to be damaged.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/testing/asset_overlay.h"
#include "tests/monkey/FaultProbe.h"
#include "tools/monkey/Monkey.h"
#include "tools/monkey/StoreCheck.h"

namespace {

namespace fs = std::filesystem;

// Button centres of tests/fixtures/monkey/Scenes/Faults.json.
constexpr const char* kLogButton = "tap 360,1040";
constexpr const char* kOrphanButton = "tap 360,840";
constexpr const char* kQuitButton = "tap 360,640";

// Plays the script with the fixture's assets laid over the app's, which is what puts the faulty
// buttons on the screen. A log line that matches an entry of expectedErrors is not counted as a
// fault.
monkey::Report PlayOnFaults(const std::string& script, std::vector<std::string> expectedErrors = {}) {
    monkey::Options options;
    options.assetOverlay = engine::testing::AssetOverlay::Fixture("monkey");
    options.expectedErrors = std::move(expectedErrors);
    return monkey::Monkey(options).RunScript(script, 10);
}

// Matches a part of the message, so tests need not repeat the whole wording.
bool HasFault(const monkey::Report& report, const std::string& part) {
    for (const monkey::Fault& fault : report.faults)
        if (fault.what.find(part) != std::string::npos) return true;
    return false;
}

TEST(MonkeyChecksTest, AnErrorLineIsAFaultUnlessTheRunProvokedItOnPurpose) {
    monkey::Report report = PlayOnFaults(std::string("wait 5\n") + kLogButton);
    // Stops the test here if the count is wrong, since faults[0] is read below.
    ASSERT_EQ(report.faults.size(), 1u) << report.Text();
    EXPECT_NE(report.faults[0].what.find("probe: an error on purpose"), std::string::npos);
    // The fault keeps the actions that led to it.
    ASSERT_FALSE(report.faults[0].lastActions.empty());
    EXPECT_NE(report.faults[0].lastActions.back().find(kLogButton), std::string::npos);

    // The same tap is clean once its error is expected. "on purpose" is only the end of the logged
    // line, so naming a part is enough.
    EXPECT_TRUE(PlayOnFaults(kLogButton, {"on purpose"}).clean());
}

TEST(MonkeyChecksTest, ADialogDestroyedBehindTheStacksBackIsAFault) {
    monkey::Report report = PlayOnFaults(std::string("wait 2\n") + kOrphanButton);
    EXPECT_TRUE(HasFault(report, "the dialog stack holds a destroyed dialog")) << report.Text();
}

TEST(MonkeyChecksTest, AQuitAndAKillStartTheAppAgainOnWhatTheLastFrameSaved) {
    // Both lists are static and shared by the whole process, and the other tests that play this
    // scene add to them too.
    FaultProbe::storedAtStart.clear();
    FaultProbe::framesOfLifeBefore.clear();
    // Three lives: about 20 frames up to the quit, about 30 up to the kill, then 5. That makes
    // three Awake calls and so three entries in each list.
    monkey::Report report = PlayOnFaults(std::string("wait 20\n") + kQuitButton + "\nwait 30\nkill\nwait 5");
    EXPECT_TRUE(report.clean()) << report.Text();
    EXPECT_EQ(report.quits, 1);
    EXPECT_EQ(report.kills, 1);
    ASSERT_EQ(FaultProbe::storedAtStart.size(), 3u);
    // The first life finds nothing stored. framesOfLifeBefore[0] is left unchecked, because it
    // holds whatever an earlier test in this process left in the static counter.
    EXPECT_EQ(FaultProbe::storedAtStart[0], 0);
    // Each start found every frame of the life before it, the last one included.
    EXPECT_GE(FaultProbe::framesOfLifeBefore[1], 20);
    // Equality is the point: a store one frame behind would hold 1 less than the life ran.
    EXPECT_EQ(FaultProbe::storedAtStart[1], FaultProbe::framesOfLifeBefore[1]);
    EXPECT_GE(FaultProbe::framesOfLifeBefore[2], 29);
    EXPECT_EQ(FaultProbe::storedAtStart[2], FaultProbe::framesOfLifeBefore[2]);
}

TEST(MonkeyChecksTest, AMalformedActionLineIsAFault) {
    EXPECT_TRUE(HasFault(PlayOnFaults("tap here"), "not an action: tap here"));
}

TEST(MonkeyChecksTest, TheDevicesActionsAndABlankTextAreActions) {
    // The text after "type" is only spaces, which still has to be read as an action and not as a
    // malformed line.
    monkey::Report report = PlayOnFaults("blur 3\noffline 3\nlanguage ru\nlanguage en\ntype   \nwait 2");
    EXPECT_TRUE(report.clean()) << report.Text();
}

// Each row is one key and value, and sound means that CheckStoredLine has nothing to report. The
// unsound rows each break one thing: month 13, two numbers where three belong, a letter or a gap
// in a number list, a fraction in a whole number, a lower-case "guest". A key of no known shape
// passes with any value.
TEST(MonkeyChecksTest, SavedLinesOfAKnownShapeMustParse) {
    struct Case {
        const char* key;
        const char* value;
        bool sound;
    } cases[] = {
        {"LocalData_InitTime", "2026-03-15", true},
        {"LocalData_LastLogin", "-1", true},
        {"LocalData_Timer", "2026-13-01", false},
        {"LocalData_OldScore", "10,0,3", true},
        {"LocalData_Record_Score", "10,0", false},
        {"LocalData_SignData", "1,1,0,0,0,0,0", true},
        {"LocalData_SignData", "1,1,x,0,0,0,0", false},
        {"LocalData_OldGame", "1,2,3", true},
        {"LocalData_OldGame", "1,,3", false},
        {"LocalData_SkinFreeTime", "-1,2026-03-01", true},
        {"LocalData_SkinFreeTime", "-1,soon", false},
        {"LocalData_Task_100101", "-1,3,100101,-1", true},
        {"LocalData_Achive_2", "2,3,201", false},
        {"LocalData_PreVedioTime", "1773568800", true},
        {"LocalData_PreInsertTime", "17735.5", false},
        {"LocalData_G003_Record_Score_7", "2", true},
        {"LoggedType", "Guest", true},
        {"LoggedType", "guest", false},
        {"SomeoneElsesKey", "anything", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        EXPECT_EQ(monkey::CheckStoredLine(c.key, c.value).empty(), c.sound);
    }
}

// The login scene's guest button, once the panel has shown it.
constexpr const char* kGuestSignIn = "wait 300\ntap 420,420\n";

TEST(MonkeyChecksTest, ABackendSessionExpiredByTheRunsOwnClockJumpIsNoFault) {
    // The jump lands somewhere in the chain after the sign-in; one of these places meets a call that
    // logs the expired session as an error.
    bool errorLogged = false;
    // Tries the jump 0, 1, 2 and 3 frames after the sign-in tap. Each run has to be clean, but
    // only one of them needs to meet the expired session.
    for (int frames = 0; frames <= 3; ++frames) {
        std::FILE* trace = std::tmpfile();
        monkey::Options options;
        options.trace = trace;
        monkey::Report report = monkey::Monkey(options).RunScript(
            kGuestSignIn + ("wait " + std::to_string(frames)) + "\nclock 90000\nwait 30", 10);
        EXPECT_TRUE(report.clean()) << report.Text();
        // The run left the position at the end of the trace, so reading has to start over from the
        // top.
        std::rewind(trace);
        // Both marks must be in the same line, so another error, or a mention of expiry that is no
        // error, does not count.
        for (char line[512]; std::fgets(line, sizeof line, trace);)
            errorLogged = errorLogged || (std::strstr(line, "[error]") && std::strstr(line, "has expired"));
        std::fclose(trace);
    }
    // Without this the test would also pass if no jump ever met a call, and would then show
    // nothing about expired sessions.
    EXPECT_TRUE(errorLogged);
}

class StoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // What an earlier process with the same id left is removed first.
        folder = fs::temp_directory_path() / ("trio-store-file-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // A store file of the app's layout with the given rows.
    void Write(const std::string& rows) {
        // Opening creates the file. The rows are whole SQL statements run right after CREATE
        // TABLE, which fails if the table is there already, so call this once in a test.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        std::string sql = "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);" + rows;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    fs::path file() const { return folder / "prefs.db"; }
    fs::path folder;
};

// SetUp makes the folder but no prefs.db, as on a first start.
TEST_F(StoreFileTest, NoFileYetIsSound) { EXPECT_TRUE(monkey::CheckStoreFile(file()).empty()); }

TEST_F(StoreFileTest, NegativeGemsAndAMalformedLineAreFaults) {
    // One negative amount, one line with 2 numbers where a sound one has 7, and one good row,
    // which must add nothing to the two faults.
    Write("INSERT INTO kv VALUES('LocalData_Diamond', 0, -5);"
          "INSERT INTO kv VALUES('LocalData_SignData', 2, '1,1');"
          "INSERT INTO kv VALUES('LocalData_Lv', 0, 3);");
    auto faults = monkey::CheckStoreFile(file());
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "stored gems are negative: -5");
    EXPECT_NE(faults[1].find("LocalData_SignData"), std::string::npos);
}

TEST_F(StoreFileTest, ADamagedFileIsAFault) {
    Write("INSERT INTO kv VALUES('LocalData_Diamond', 0, 5);");
    // Opening for both reading and writing keeps the old content. Only the first 33 bytes are
    // replaced, and they cover the 16-byte signature by which SQLite knows its files.
    std::fstream bytes(file(), std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(0);
    bytes << "not a database at all, only words";
    // Flushes the words to disk before the check opens the file.
    bytes.close();
    auto faults = monkey::CheckStoreFile(file());
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find("not a database"), std::string::npos) << faults[0];
}

TEST(MonkeyReplayTest, TheSameSeedPlaysTheSameRun) {
    auto run = [](uint32_t seed) {
        monkey::Options options;
        options.seed = seed;
        options.frames = 2500;
        return monkey::Monkey(options).RunRandom();
    };
    // The two runs with seed 5 must agree. The one with seed 6 shows that the digest depends on
    // what was played and is not a constant.
    monkey::Report first = run(5), again = run(5), other = run(6);
    EXPECT_EQ(first.digest, again.digest);
    EXPECT_EQ(first.inputs, again.inputs);
    EXPECT_EQ(first.screens.size(), again.screens.size());
    EXPECT_NE(first.digest, other.digest);
}

}  // namespace
