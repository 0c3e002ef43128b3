#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "store_fixture.h"

namespace engine::store_test {
namespace {

constexpr int kBatchA = 50;
constexpr int kBatchB = 4000;
constexpr int kKilledMidSave = 42;

std::string Key(char batch, int i) {
    return std::string(1, batch) + std::to_string(i);
}

// Large enough that the cache spills uncommitted pages into the log before the kill.
std::string BatchBValue(int i) {
    return std::string(2000, static_cast<char>('a' + i % 26));
}

[[noreturn]] void RunChild(const std::string& path) {
    PlayerPrefs::Open(MakeSqliteBackend(path));
    for (int i = 0; i < kBatchA; ++i) PlayerPrefs::SetInt(Key('A', i), i);
    if (!PlayerPrefs::Save()) _exit(2);

    for (int i = 0; i < kBatchB; ++i) PlayerPrefs::SetString(Key('B', i), BatchBValue(i));
    // Batch B also overwrites and deletes part of batch A; none of that may survive the kill.
    for (int i = 0; i < kBatchA; i += 2) PlayerPrefs::SetInt(Key('A', i), -1);
    for (int i = 1; i < kBatchA; i += 2) PlayerPrefs::DeleteKey(Key('A', i));
    detail::sqliteCommitHook = [](size_t index) -> bool {
        if (index == kBatchB / 2) _exit(kKilledMidSave);
        return true;
    };
    PlayerPrefs::Save();
    _exit(3);
}

using StoreCrash = StoreFixture;

TEST_F(StoreCrash, AKillDuringSaveKeepsTheEarlierSaveAndNoneOfTheTornOne) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) RunChild(Path());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), kKilledMidSave) << "the child did not reach the middle of the second save";

    ASSERT_GT(std::filesystem::file_size(Path() + "-wal"), 0u) << "the torn save left pages in the log";

    Reopen();
    EXPECT_TRUE(errors_.empty());
    for (int i = 0; i < kBatchA; ++i) EXPECT_EQ(PlayerPrefs::GetInt(Key('A', i), -2), i) << i;
    int batchBFound = 0;
    for (int i = 0; i < kBatchB; ++i) batchBFound += PlayerPrefs::HasKey(Key('B', i)) ? 1 : 0;
    EXPECT_EQ(batchBFound, 0);
}

// The app's frame loop: one key changes every frame and each frame's end commits it. The child tells
// the parent every frame it has committed.
[[noreturn]] void RunFrames(const std::string& path, int reportTo) {
    PlayerPrefs::Open(MakeSqliteBackend(path));
    for (int frame = PlayerPrefs::GetInt("frame") + 1;; ++frame) {
        PlayerPrefs::SetInt("frame", frame);
        PlayerPrefs::SetFloat("pos", static_cast<float>(frame) * 0.25f);
        if (!PlayerPrefs::Save()) _exit(2);
        if (write(reportTo, &frame, sizeof frame) != sizeof frame) _exit(3);
    }
}

bool ReadFrame(int from, int& frame) {
    return read(from, &frame, sizeof frame) == sizeof frame;
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::string result = "cannot be read";
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

TEST_F(StoreCrash, AKillBetweenFrameEndCommitsKeepsTheLastOneAndAnIntactFile) {
    // Each run goes on from what the one before kept; the longer ones pass SQLite's own copying of
    // its log into the file.
    for (const int framesBeforeKill : {30, 700, 2500}) {
        SCOPED_TRACE(framesBeforeKill);
        // A connection must not live on in a forked child.
        PlayerPrefs::Open(MakeMemoryBackend());
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            RunFrames(Path(), report[1]);
        }
        close(report[1]);
        int frames = 0;
        int lastCommitted = 0;
        while (frames < framesBeforeKill && ReadFrame(report[0], lastCommitted)) ++frames;
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << WEXITSTATUS(status);
        while (ReadFrame(report[0], lastCommitted)) continue;
        close(report[0]);

        EXPECT_EQ(IntegrityCheck(Path()), "ok");
        Reopen();
        EXPECT_TRUE(errors_.empty());
        // The kill may also have come after a commit the child had no time to report.
        const int kept = PlayerPrefs::GetInt("frame");
        EXPECT_GE(kept, lastCommitted);
        EXPECT_LE(kept, lastCommitted + 1);
        EXPECT_EQ(PlayerPrefs::GetFloat("pos"), static_cast<float>(kept) * 0.25f);
    }
}

}  // namespace
}  // namespace engine::store_test
