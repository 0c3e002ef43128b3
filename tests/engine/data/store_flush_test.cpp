// Which saves wait for the disk: a file layer in front of SQLite's own counts the flushes (fsync) of
// the store's files.
#include <sqlite3.h>

#include <type_traits>
#include <utility>

#include "store_fixture.h"

namespace engine::store_test {
namespace {

// Shared by all files opened through the layer. The tests only ask whether it is above zero, so
// they don't depend on how many flushes SQLite needs for one commit.
int flushes = 0;
// The default layer before the counting one takes its place. OpenCounted forwards to it, and
// TearDown makes it the default again.
sqlite3_vfs* osVfs = nullptr;

// The file as SQLite sees it, followed in the same block by the file of the layer below.
struct CountedFile {
    // Must stay the first member: SQLite knows the file only as a sqlite3_file pointer, and OsFile
    // casts that pointer back to CountedFile.
    sqlite3_file base;
    // Points just past this struct into the block SQLite allocated, so it needs no freeing of its
    // own.
    sqlite3_file* os;
};

sqlite3_file* OsFile(sqlite3_file* file) {
    return reinterpret_cast<CountedFile*>(file)->os;
}

// Method is a pointer to a member of sqlite3_io_methods. The decltype yields a reference to that
// member, and without the reference it is the plain function pointer type that the specialization
// below takes apart.
template <auto Method,
          typename = std::remove_reference_t<decltype(std::declval<sqlite3_io_methods>().*Method)>>
struct Forward;
// Splits the signature into result and arguments, so the same Call serves xRead with its buffer
// and offset as well as xShmBarrier, which returns nothing.
template <auto Method, typename Result, typename... Args>
struct Forward<Method, Result (*)(sqlite3_file*, Args...)> {
    static Result Call(sqlite3_file* file, Args... args) {
        sqlite3_file* os = OsFile(file);
        // The lower layer must receive its own file and not the counted one, because its methods
        // cast the pointer to their own struct.
        return (os->pMethods->*Method)(os, args...);
    }
};

int CountedSync(sqlite3_file* file, int flags) {
    ++flushes;
    return Forward<&sqlite3_io_methods::xSync>::Call(file, flags);
}

// The entries follow the member order of sqlite3_io_methods, so one out of place would be called
// for another operation. The leading 3 is the version that tells SQLite the shared-memory and
// xFetch members are there.
const sqlite3_io_methods countedMethods = {
    3,
    Forward<&sqlite3_io_methods::xClose>::Call,
    Forward<&sqlite3_io_methods::xRead>::Call,
    Forward<&sqlite3_io_methods::xWrite>::Call,
    Forward<&sqlite3_io_methods::xTruncate>::Call,
    CountedSync,
    Forward<&sqlite3_io_methods::xFileSize>::Call,
    Forward<&sqlite3_io_methods::xLock>::Call,
    Forward<&sqlite3_io_methods::xUnlock>::Call,
    Forward<&sqlite3_io_methods::xCheckReservedLock>::Call,
    Forward<&sqlite3_io_methods::xFileControl>::Call,
    Forward<&sqlite3_io_methods::xSectorSize>::Call,
    Forward<&sqlite3_io_methods::xDeviceCharacteristics>::Call,
    Forward<&sqlite3_io_methods::xShmMap>::Call,
    Forward<&sqlite3_io_methods::xShmLock>::Call,
    Forward<&sqlite3_io_methods::xShmBarrier>::Call,
    Forward<&sqlite3_io_methods::xShmUnmap>::Call,
    Forward<&sqlite3_io_methods::xFetch>::Call,
    Forward<&sqlite3_io_methods::xUnfetch>::Call,
};

// The block behind file is szOsFile bytes long, which SetUp has sized for CountedFile plus the
// lower layer's file.
int OpenCounted(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counted = reinterpret_cast<CountedFile*>(file);
    counted->os = reinterpret_cast<sqlite3_file*>(counted + 1);
    // Cleared first, so that methods found after the open were set by the lower layer and are not
    // leftovers in the block.
    counted->os->pMethods = nullptr;
    const int code = osVfs->xOpen(osVfs, name, counted->os, flags, outFlags);
    // SQLite closes a file whose methods are set, also after a failed open.
    counted->base.pMethods = counted->os->pMethods ? &countedMethods : nullptr;
    return code;
}

class StoreFlush : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        osVfs = sqlite3_vfs_find(nullptr);
        ASSERT_EQ(osVfs->iVersion, 3);
        // The copy keeps the platform's other operations, such as deleting files and finding full
        // paths. Only the name, the file size and the open differ.
        vfs_ = *osVfs;
        vfs_.szOsFile = static_cast<int>(sizeof(CountedFile)) + osVfs->szOsFile;
        vfs_.zName = "flush-counting";
        vfs_.xOpen = OpenCounted;
        // The 1 makes this layer the default, so the backend goes through it without having to
        // name it.
        ASSERT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
        // Opening has to follow the registration, or the connection would use the platform layer
        // directly and nothing would be counted. Flushes from creating the file are then dropped
        // by the reset.
        Reopen();
        flushes = 0;
    }

    void TearDown() override {
        // The base class replaces the SQLite backend first, so its connection is gone before the
        // layer underneath is unregistered.
        StoreFixture::TearDown();
        sqlite3_vfs_register(osVfs, 1);
        sqlite3_vfs_unregister(&vfs_);
    }

    // The flushes of one save.
    int FlushesOf(bool durable, int value) {
        flushes = 0;
        // Zero and up are written as a change; a negative value saves with nothing new pending.
        if (value >= 0) PlayerPrefs::SetInt("pos", value);
        if (durable) PlayerPrefs::RequestDurableSave();
        EXPECT_TRUE(PlayerPrefs::Save());
        return flushes;
    }

  private:
    sqlite3_vfs vfs_{};
};

constexpr int kNoChange = -1;

TEST_F(StoreFlush, FrameEndSavesNeverWaitForTheDiskAndDurableOnesFlushEverythingBefore) {
    struct Step {
        const char* what;
        bool durable;
        int value;
        bool flushes;
    };
    // The order matters, because each step starts from what the earlier ones left unflushed. Step
    // 4 follows a durable save and finds nothing to do, while step 6 changes nothing either but
    // still has to flush the 4 written by step 5.
    const Step steps[] = {
        {"a frame-end save", false, 1, false},
        {"another frame-end save", false, 2, false},
        {"a durable save with a change", true, 3, true},
        {"a durable save with nothing left to flush", true, kNoChange, false},
        {"a frame-end save after the durable one", false, 4, false},
        {"a durable save with no change flushes the frame-end one", true, kNoChange, true},
    };
    for (const Step& step : steps)
        EXPECT_EQ(FlushesOf(step.durable, step.value) > 0, step.flushes) << step.what;
    EXPECT_TRUE(errors_.empty());

    // The last value set was 4, in a save that did not wait for the disk. Reading it from the file
    // shows that such a save still writes its data.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("pos"), 4);
}

}  // namespace
}  // namespace engine::store_test
