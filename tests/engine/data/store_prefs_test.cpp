/*
 * Checks what PlayerPrefs keeps in memory and what it hands down on a save, without touching a
 * file. RecordingBackend takes the place of the disk: it appends each commit to a BackendLog
 * shared with the test and reports failure while refuse is set. The tests stage changes, save, and
 * then read the recorded calls, whose number and content show when the store reached its backend
 * and what it still owed after a refusal. PlayerPrefs is global, so each test opens a backend of
 * its own before anything else.
 */
#include <memory>

#include "store_fixture.h"

namespace engine::store_test {
namespace {

// Records what PlayerPrefs hands to its backend and refuses commits on demand.
struct BackendLog {
    struct Call {
        // A value is a write, and nullopt is a deletion of that key.
        std::map<std::string, std::optional<StoreValue>> changes;
        bool clearFirst;
        Durability durability;
    };
    std::vector<Call> calls;
    std::map<std::string, StoreValue> initial;
    bool refuse = false;
};

class RecordingBackend final : public StoreBackend {
  public:
    explicit RecordingBackend(std::shared_ptr<BackendLog> log) : log_(std::move(log)) {}
    std::map<std::string, StoreValue> LoadAll() override { return log_->initial; }
    bool Commit(const std::map<std::string, std::optional<StoreValue>>& changes, bool clearFirst,
                Durability durability) override {
        // Recorded before the answer is given, so a refused commit counts as well: one refusal and
        // one retry make two entries.
        log_->calls.push_back({changes, clearFirst, durability});
        return !log_->refuse;
    }

  private:
    std::shared_ptr<BackendLog> log_;
};

using Prefs = StoreFixture;

// A read whose type differs from the stored one returns the caller's default and converts nothing:
// with the text "12" stored, GetInt("k", 4) is 4. One key holds one value, so setting another type
// replaces the old value.
TEST_F(Prefs, ReadsAreTypeStrictAndWritesReplaceTheType) {
    PlayerPrefs::Open(MakeMemoryBackend());
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetInt("k", 4), 4);

    PlayerPrefs::SetInt("k", 7);
    EXPECT_EQ(PlayerPrefs::GetInt("k", 4), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");

    PlayerPrefs::SetFloat("k", 2.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("k", 4), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 2.5f);

    PlayerPrefs::SetString("k", "12");
    EXPECT_EQ(PlayerPrefs::GetInt("k", 4), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "12");
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
}

// Pending changes are kept per key, with the latest one winning. The refused save offers a = 1 and
// the deletion of "gone"; a is then set to 2, so the retry carries a = 2 and the same deletion.
// "kept" was loaded but not changed, and appears in neither.
TEST_F(Prefs, SaveHandsOverOnlyChangesAndKeepsThemWhenRefused) {
    auto log = std::make_shared<BackendLog>();
    log->initial = {{"kept", StoreValue{1}}, {"gone", StoreValue{std::string("x")}}};
    PlayerPrefs::Open(std::make_unique<RecordingBackend>(log));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);

    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(log->calls.empty()) << "nothing changed, nothing to commit";

    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::DeleteKey("gone");
    log->refuse = true;
    EXPECT_FALSE(PlayerPrefs::Save());
    // Reads go on showing the unsaved state after a refusal; the store does not fall back to what
    // the backend holds.
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));

    PlayerPrefs::SetInt("a", 2);
    log->refuse = false;
    EXPECT_TRUE(PlayerPrefs::Save());
    ASSERT_EQ(log->calls.size(), 2u);
    const std::map<std::string, std::optional<StoreValue>> expected = {{"a", StoreValue{2}},
                                                                       {"gone", std::nullopt}};
    EXPECT_EQ(log->calls[1].changes, expected);
    EXPECT_FALSE(log->calls[1].clearFirst);

    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(log->calls.size(), 2u) << "a successful commit empties the pending changes";
}

TEST_F(Prefs, DeleteAllClearsFirstUntilACommitSucceeds) {
    auto log = std::make_shared<BackendLog>();
    log->initial = {{"old", StoreValue{1}}};
    PlayerPrefs::Open(std::make_unique<RecordingBackend>(log));
    PlayerPrefs::SetInt("before", 1);
    // Only the difference is compared, because the counter belongs to the global store and earlier
    // tests may have raised it.
    const uint64_t generation = PlayerPrefs::ClearGeneration();

    PlayerPrefs::DeleteAll();
    EXPECT_EQ(PlayerPrefs::ClearGeneration(), generation + 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
    PlayerPrefs::SetInt("after", 3);

    log->refuse = true;
    EXPECT_FALSE(PlayerPrefs::Save());
    log->refuse = false;
    EXPECT_TRUE(PlayerPrefs::Save());
    ASSERT_EQ(log->calls.size(), 2u);
    // The refused first save must not use up the clear. Without it the retry would leave "old" in
    // the backend, since cleared keys are not listed as deletions.
    EXPECT_TRUE(log->calls[1].clearFirst);
    // "before" was set and wiped before any save, so it is not handed over at all; only the write
    // made after DeleteAll is left.
    const std::map<std::string, std::optional<StoreValue>> expected = {{"after", StoreValue{3}}};
    EXPECT_EQ(log->calls[1].changes, expected);

    PlayerPrefs::SetInt("later", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    // A clear repeated here would wipe "after", which the previous save had just committed.
    EXPECT_FALSE(log->calls.back().clearFirst);
}

// Four commits are expected: a plain one, a durable one that is refused, its durable retry, and a
// plain one again. The request is used up by success, not by the attempt.
TEST_F(Prefs, ADurableRequestFlushesTheNextSuccessfulSaveOnly) {
    auto log = std::make_shared<BackendLog>();
    PlayerPrefs::Open(std::make_unique<RecordingBackend>(log));
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::RequestDurableSave();
    log->refuse = true;
    EXPECT_FALSE(PlayerPrefs::Save());
    log->refuse = false;
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("a", 2);
    EXPECT_TRUE(PlayerPrefs::Save());

    ASSERT_EQ(log->calls.size(), 4u);
    EXPECT_EQ(log->calls[0].durability, Durability::ProcessCrash);
    EXPECT_EQ(log->calls[1].durability, Durability::PowerCut);
    EXPECT_EQ(log->calls[2].durability, Durability::PowerCut) << "a refused flush is asked for again";
    EXPECT_TRUE(log->calls[2].changes.empty()) << "earlier commits are flushed even with nothing pending";
    EXPECT_EQ(log->calls[3].durability, Durability::ProcessCrash);
}

TEST_F(Prefs, CloseSavesAndFallsBackToMemory) {
    auto log = std::make_shared<BackendLog>();
    PlayerPrefs::Open(std::make_unique<RecordingBackend>(log));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Close();
    ASSERT_EQ(log->calls.size(), 1u);
    // Close asks for the stronger durability by itself, with no RequestDurableSave before it.
    EXPECT_EQ(log->calls[0].durability, Durability::PowerCut);

    // The memory store that follows starts empty and does not take over the values of the closed
    // one.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::SetInt("b", 2);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
    // The save of "b" went to memory, so the closed backend still has just the one call made by
    // Close.
    EXPECT_EQ(log->calls.size(), 1u);
}

// MakeSqliteBackend returns null for a path it cannot open. Handing that null on costs a warning
// and the persistence, while reads, writes and saves go on working.
TEST_F(Prefs, OpeningWithoutABackendKeepsWorkingInMemory) {
    PlayerPrefs::Open(nullptr);
    EXPECT_FALSE(warnings_.empty());
    PlayerPrefs::SetString("a", "b");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetString("a"), "b");
}

}  // namespace
}  // namespace engine::store_test
