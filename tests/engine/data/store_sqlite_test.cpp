/*
 * Runs the SQLite backend against real files in the temporary folder. Where a test checks what was
 * stored, it reopens the file or reads it through a second backend, so the values come from disk
 * and not from the store's memory. Connections outside the store plant rows it would not write
 * itself and count what is in the table. The later tests cover failures: a commit that breaks off
 * midway, a damaged file, a path that cannot be opened, and single rows that make no sense.
 */
#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "store_fixture.h"

namespace engine::store_test {
namespace {

// Binary mode and stream iterators keep each byte, line ends and zeros included, so results can be
// compared for equality. A file that cannot be opened reads as empty.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes have left its buffer
    // before the caller opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
void RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Returns -1 when a step fails, a number no row count can have, so a failure can't pass for an
// empty table.
int64_t RawRowCount(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    int64_t count = -1;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int64(statement, 0);
    }
    // The statement goes first, because sqlite3_close refuses a connection that still has one.
    // Both calls accept null, which covers an early failure above.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

bool SameBits(float a, float b) {
    // A NaN is unequal even to itself, so two of them count as the same here whatever their bits
    // are.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // Comparing with == would accept 0.0 for -0.0; the bits differ in the sign.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

using SqliteStore = StoreFixture;

TEST_F(SqliteStore, EveryTypeSurvivesAReopenExactly) {
    const int ints[] = {0, -1, 42, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    // Values that a detour through text or a careless conversion would change: the sign of zero,
    // the largest and the smallest magnitude, infinity and NaN. 16777217 is 2^24 + 1, which a
    // float cannot hold, so the array already contains 16777216 and that is what must come back.
    const float floats[] = {0.1f,
                            -0.0f,
                            3.4028235e38f,
                            1.4e-45f,
                            16777217.f,
                            -1.17549435e-38f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The length 10 is given because a string made from the bare literal would end at the embedded
    // zero: 3 letters, the zero and 6 letters.
    const std::string strings[] = {"", "plain", "ключ 鍵 🔑", std::string("nul\0inside", 10),
                                   std::string(100000, 'x')};

    // Neither "sub" nor "folder" exists yet, so the backend has to create them for the save to
    // succeed.
    PlayerPrefs::Open(MakeSqliteBackend(Path("sub/folder/prefs.db")));
    for (size_t i = 0; i < std::size(ints); ++i) PlayerPrefs::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        PlayerPrefs::SetString("s" + std::to_string(i), strings[i]);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::Open(MakeSqliteBackend(Path("sub/folder/prefs.db")));
    // The default 7 is not among the values written, so a lost key shows up as a mismatch. The
    // floats use the same trick.
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("i" + std::to_string(i), 7), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) {
        const float read = PlayerPrefs::GetFloat("f" + std::to_string(i), 7.f);
        EXPECT_TRUE(SameBits(read, floats[i])) << i << ": " << read;
    }
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i)), strings[i]);
    EXPECT_EQ(PlayerPrefs::GetString("i0", "d"), "d") << "types stay strict after a reopen";
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SqliteStore, KeysAndTextsAreStoredVerbatim) {
    // Each text is both key and value. Quotes, comment marks and ?1 or :name would change or break
    // a statement that had them pasted in, so they test that texts travel as data.
    const std::string texts[] = {"it's",         "\"quoted\"",        "'; DROP TABLE kv; --",
                                 "a' OR '1'='1", "?1 ?2 :name",       "line\nbreak\t%",
                                 "back\\slash",  "LocalData_Task_{0}"};
    PlayerPrefs::Open(MakeSqliteBackend(Path()));
    for (const auto& text : texts) PlayerPrefs::SetString(text, text);
    ASSERT_TRUE(PlayerPrefs::Save());

    Reopen();
    for (const auto& text : texts) EXPECT_EQ(PlayerPrefs::GetString(text, "missing"), text);
    // Eight texts must give eight rows: no two keys fell together, and the table outlived the text
    // that spells DROP TABLE.
    EXPECT_EQ(RawRowCount(Path()), static_cast<int64_t>(std::size(texts)));
}

TEST_F(SqliteStore, DeletionsReachTheFileOnlyThroughSave) {
    PlayerPrefs::Open(MakeSqliteBackend(Path()));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    ASSERT_TRUE(PlayerPrefs::Save());

    // All four changes stay in memory, the DeleteAll included, and the reopen drops them together.
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::SetInt("b", 20);
    PlayerPrefs::SetInt("new", 4);
    PlayerPrefs::DeleteAll();
    Reopen();  // unsaved: the file still has the first save
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("new"));

    PlayerPrefs::DeleteKey("a");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);

    PlayerPrefs::DeleteAll();
    // Set after the clear and saved with it. The backend has to clear the table before it writes,
    // or "d" would be lost too; the single row counted at the end shows the order.
    PlayerPrefs::SetString("d", "after");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetString("d"), "after");
    EXPECT_EQ(RawRowCount(Path()), 1);
}

TEST_F(SqliteStore, AFailedCommitWritesNothingAndStaysPending) {
    PlayerPrefs::Open(MakeSqliteBackend(Path()));
    PlayerPrefs::SetInt("base", 1);
    PlayerPrefs::SetInt("doomed", 1);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::SetInt("base", 2);
    PlayerPrefs::DeleteKey("doomed");
    PlayerPrefs::SetString("z", "late");
    // The hook is asked with a running index, and false makes the commit fail there. Index 0
    // passes and index 1 does not, so the failure comes after one of the three changes has been
    // carried out.
    detail::sqliteCommitHook = [](size_t index) { return index < 1; };
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(ErrorMentions(Path()));
    EXPECT_EQ(PlayerPrefs::GetInt("base"), 2);

    // Read through a second backend, because reopening the store would throw away the pending
    // changes that the retry below depends on.
    auto onDisk = MakeSqliteBackend(Path())->LoadAll();
    const std::map<std::string, StoreValue> firstSave = {{"base", StoreValue{1}}, {"doomed", StoreValue{1}}};
    EXPECT_EQ(onDisk, firstSave) << "the statement before the failure was rolled back";

    // Nothing is set again before this save; it succeeds with the changes kept from the failed
    // one.
    detail::sqliteCommitHook = nullptr;
    EXPECT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("base"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("doomed"));
    EXPECT_EQ(PlayerPrefs::GetString("z"), "late");
}

// A file of the right size and header whose pages were overwritten.
std::string DamagedDatabase(const std::string& path) {
    {
        // The inner block destroys the backend, and with it the connection, before the file's
        // bytes are read.
        auto backend = MakeSqliteBackend(path);
        std::map<std::string, std::optional<StoreValue>> rows;
        // 400 values of 50 characters are 20000 bytes, well beyond the 8192 checked below, so
        // there is plenty after the first 4096 bytes to damage.
        for (int i = 0; i < 400; ++i) rows["key" + std::to_string(i)] = StoreValue{std::string(50, 'v')};
        EXPECT_TRUE(backend->Commit(rows, false, Durability::ProcessCrash));
    }
    std::string bytes = ReadFile(path);
    EXPECT_GT(bytes.size(), 8192u);
    // The first 4096 bytes stay as they are, so a look at the header alone would accept this file.
    // The damage is found only by reading further in.
    for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
    return bytes;
}

TEST_F(SqliteStore, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // One case lacks a database header altogether, the other has a good header and broken content.
    // The second is built inside the folder that the loop wipes, which does no harm because its
    // bytes are already in memory.
    const std::string cases[] = {"this is a settings file from a text editor, not a database\n",
                                 DamagedDatabase(Path("source.db"))};
    for (const auto& bytes : cases) {
        // Starting from an empty folder keeps the file set aside by the first case out of the
        // count for the second.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        errors_.clear();
        WriteFile(Path(), bytes);

        auto backend = MakeSqliteBackend(Path());
        ASSERT_NE(backend, nullptr);
        EXPECT_TRUE(backend->LoadAll().empty());
        EXPECT_TRUE(ErrorMentions(Path()));

        int asides = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix. The rest of the name is left open.
            if (name.rfind("prefs.db.corrupt-", 0) != 0) continue;
            ++asides;
            EXPECT_EQ(ReadFile(entry.path()), bytes) << "the damaged file is kept as it was";
        }
        EXPECT_EQ(asides, 1);

        // The fresh file in the old place must be fully usable: one row is committed, the backend
        // is closed, and a new one finds that row.
        EXPECT_TRUE(backend->Commit({{"fresh", StoreValue{1}}}, false, Durability::ProcessCrash));
        backend.reset();
        EXPECT_EQ(MakeSqliteBackend(Path())->LoadAll().size(), 1u);
    }
}

// Failing to open says nothing about the content, so nothing is moved aside here, unlike with a
// damaged file. The factory returns null and leaves the path untouched.
TEST_F(SqliteStore, AFileThatCannotBeOpenedIsLeftAlone) {
    std::filesystem::create_directories(Path());  // a folder where the file should be
    EXPECT_EQ(MakeSqliteBackend(Path()), nullptr);
    EXPECT_TRUE(ErrorMentions(Path()));
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
}

TEST_F(SqliteStore, MalformedRowsAreSkippedAndTheRestLoads) {
    // The temporary backend is gone at the end of the statement, so its connection is closed
    // before RawExec opens another.
    MakeSqliteBackend(Path())->Commit({{"good", StoreValue{5}}}, false, Durability::ProcessCrash);
    // The second column is the type: 0 for int, 1 for float, 2 for text. 4294967296 is 2^32 and
    // does not fit an int, 1e300 is far above the largest float of about 3.4e38, 9 is no known
    // type, and the last row holds a blob where text belongs.
    RawExec(Path(),
            "INSERT INTO kv VALUES('text as int', 0, 'abc'), ('too big', 0, 4294967296), ('huge float', 1, "
            "1e300),"
            "('unknown type', 9, 1), ('blob text', 2, x'00ff')");
    PlayerPrefs::Open(MakeSqliteBackend(Path()));
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
    for (const char* key : {"text as int", "too big", "huge float", "unknown type", "blob text"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    }
    // One warning for each of the five rows, so none is dropped without a trace.
    EXPECT_EQ(warnings_.size(), 5u);

    // The bad row still occupies this key in the file although HasKey denies it, so the save has
    // to replace a row the store never loaded.
    PlayerPrefs::SetInt("too big", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("too big"), 1) << "a malformed row can be overwritten";
}

}  // namespace
}  // namespace engine::store_test
