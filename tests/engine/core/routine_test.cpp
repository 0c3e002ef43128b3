/*
 * Pins down when coroutines bound to a component run, wait, resume and are destroyed. Routines
 * write "what@frame" marks into the same event list the probes use, so a test can compare the
 * exact frame of each step. StartCoroutine runs a routine up to its first suspension, and later
 * Steps resume it. Guards inside the routines and ActiveRoutineCount show whether the coroutine
 * frames are really gone.
 */
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "engine/core/time.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Sets a flag when the routine frame holding it is destroyed.
struct FrameGuard {
    // Points at a flag outside the coroutine, because the test reads it after the guard itself is
    // gone.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// The owner sits on an active object, so a test can start routines on it without stepping first.
// Marks contain an '@' and the probe's own events do not, which lets tests filter one from the
// other.
class RoutineTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        object = GameObject::Create("runner");
        owner = AddProbe(object, "owner");
    }
    // Records the frame in which each step of a routine runs.
    void Mark(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::frameCount)); }

    Routine Waiting(float seconds, bool realtime) {
        if (realtime)
            co_await WaitForSecondsRealtime{seconds};
        else
            co_await WaitForSeconds{seconds};
        Mark("done");
    }

    GameObject* object = nullptr;
    Probe* owner = nullptr;
};

TEST_F(RoutineTest, RunsToFirstAwaitAtOnceAndNextFrameResumesInTheFollowingFrame) {
    Step();
    auto routine = [this]() -> Routine {
        Mark("begin");
        co_await NextFrame{};
        Mark("next");
        co_await NextFrame{};
        Mark("end");
    };
    // Starting from inside Update of frame 2 shows that NextFrame does not resume later in that
    // same frame: "next" comes in frame 3.
    owner->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        self.StartCoroutine(routine());
    };
    Take();
    Step(4);
    std::vector<std::string> marks;
    for (auto& e : Take())
        if (e.find('@') != std::string::npos) marks.push_back(e);
    EXPECT_THAT(marks, ElementsAre("begin@2", "next@3", "end@4"));
    EXPECT_EQ(Runtime::Get().ActiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, TimedWaitsCountTheirOwnClock) {
    struct Case {
        float timeScale;
        bool realtime;
        int framesToFinish;  // at 60 frames per second; 0 = never
    };
    // One second is 60 frames of 1/60 s. At scale 0.5 each frame adds only half of that to scaled
    // time, so the wait takes 120 frames. At scale 0 the scaled wait never ends, while the
    // realtime one still takes 60.
    for (const Case& c : {Case{1, false, 60}, Case{0.5f, false, 120}, Case{0, false, 0}, Case{0, true, 60}}) {
        SCOPED_TRACE(testing::Message() << "timeScale " << c.timeScale << (c.realtime ? " realtime" : " scaled"));
        Time::timeScale = c.timeScale;
        // The frame counter runs on from case to case, so the expected finishing frame is counted
        // from here.
        const int64_t start = Time::frameCount;
        owner->StartCoroutine(Waiting(1, c.realtime));
        Take();
        // Stops one frame short, so the check below can show that the routine is still waiting;
        // the next Step must finish it.
        Step(c.framesToFinish ? c.framesToFinish - 1 : 300);
        if (c.framesToFinish == 0) {
            EXPECT_EQ(Runtime::Get().ActiveRoutineCount(), 1u);
            // Removes the wait that cannot end, or it would still be counted as active in the next
            // case.
            owner->StopAllCoroutines();
            continue;
        }
        EXPECT_EQ(Runtime::Get().ActiveRoutineCount(), 1u);
        Step();
        EXPECT_THAT(Take(), testing::Contains("done@" + std::to_string(start + c.framesToFinish)));
    }
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    bool ready = false;
    int checks = 0;
    // Named: a coroutine lambda's captures live in the closure, which must outlive the routine.
    auto routine = [&]() -> Routine {
        co_await WaitUntil([&] {
            ++checks;
            return ready;
        });
        Mark("done");
    };
    owner->StartCoroutine(routine());
    Step(3);
    // Three frames give three checks, so the condition is tested once a frame and not already in
    // StartCoroutine.
    EXPECT_EQ(checks, 3);
    ready = true;
    Take();
    Step();
    EXPECT_THAT(Take(), testing::Contains("done@4"));
}

TEST_F(RoutineTest, AwaitingAChildStartsItAtOnceAndResumesWhenItEnds) {
    auto child = [this]() -> Routine {
        Mark("child begin");
        co_await NextFrame{};
        Mark("child end");
    };
    auto parent = [&]() -> Routine {
        Mark("parent begin");
        // The child runs its first part within this await. When it ends in frame 2, the parent
        // goes on in that same frame instead of losing one.
        co_await child();
        Mark("parent after child");
        co_await NextFrame{};
        Mark("parent end");
    };
    Step();
    Take();
    owner->StartCoroutine(parent());
    Step(3);
    std::vector<std::string> marks;
    for (auto& e : Take())
        if (e.find('@') != std::string::npos) marks.push_back(e);
    EXPECT_THAT(marks, ElementsAre("parent begin@1", "child begin@1", "child end@2", "parent after child@2",
                                   "parent end@3"));
}

TEST_F(RoutineTest, OwnerDestroyedOrDeactivatedDestroysRoutineFramesChildrenToo) {
    bool parentFrame = false, childFrame = false, otherFrame = false;
    // The flag is a parameter, which is copied into the coroutine frame, so this lambda captures
    // nothing that would have to outlive the routine.
    auto child = [](bool* flag) -> Routine {
        FrameGuard guard{flag};
        for (;;) co_await NextFrame{};
    };
    auto parent = [&](bool* flag) -> Routine {
        FrameGuard guard{flag};
        co_await child(&childFrame);
    };
    owner->StartCoroutine(parent(&parentFrame));
    GameObject* other = GameObject::Create("other");
    Probe* otherOwner = AddProbe(other, "other");
    otherOwner->StartCoroutine(child(&otherFrame));
    Step(2);
    // Three coroutine frames exist, but an awaited child counts as part of its parent's routine,
    // hence two.
    EXPECT_EQ(Runtime::Get().ActiveRoutineCount(), 2u);

    // Deactivating takes effect at once: both guards have fired before any further Step. Destroy,
    // used below, waits for the frame end.
    object->SetActive(false);
    EXPECT_TRUE(parentFrame);
    EXPECT_TRUE(childFrame);
    EXPECT_EQ(owner->StartCoroutine(child(&childFrame)), 0u);  // inactive objects cannot start routines
    EXPECT_TRUE(Logged("not active"));

    Destroy(other);
    EXPECT_FALSE(otherFrame);  // deferred destroy: the frame goes at frame end
    Step();
    EXPECT_TRUE(otherFrame);
    EXPECT_EQ(Runtime::Get().ActiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, StoppingFromInsideAndThrowingEndTheRoutine) {
    // The routine can read its own id because it first suspends at NextFrame. By the time it
    // resumes, StartCoroutine has returned and the id is stored.
    CoroutineId self = 0;
    bool frame = false;
    auto stopsItself = [&]() -> Routine {
        FrameGuard guard{&frame};
        co_await NextFrame{};
        owner->StopCoroutine(self);
        Mark("after stop");  // still runs: the frame goes once it suspends
        co_await NextFrame{};
        Mark("never");
    };
    self = owner->StartCoroutine(stopsItself());
    // This closure is a temporary that dies at the end of the statement, which is fine only
    // because it captures nothing.
    owner->StartCoroutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }());
    Step(3);
    EXPECT_TRUE(frame);
    const auto marks = Take();
    EXPECT_THAT(marks, testing::Contains("after stop@1"));
    EXPECT_THAT(marks, testing::Not(testing::Contains(testing::HasSubstr("never"))));
    EXPECT_TRUE(Logged("Probe.routine on 'runner' threw: routine failed"));
    EXPECT_EQ(Runtime::Get().ActiveRoutineCount(), 0u);
}

}  // namespace
}  // namespace engine::test
