#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
}  // namespace engine::store_test
