/*
 * Pins down when objects die and which lifecycle calls they still get. Most cases step a frame so
 * that probes are awake and started, empty the event list with Take(), and then compare exactly
 * what the destruction adds. Destroy waits for the end of the frame, while DestroyImmediate acts
 * at once unless the object is in the middle of its own call. Replacing the scene and resetting
 * the runtime follow the same teardown, with Ref handles showing when memory is really gone.
 */
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "engine/core/main_thread.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(CoreTest, DestroyIsDeferredToFrameEndAndTearsDownParentFirst) {
    GameObject* root = GameObject::Create("root");
    Probe* top = AddProbe(root, "root");
    AddProbe(GameObject::Create("child", root), "child");
    Ref<GameObject> handle = root;
    Ref<Probe> probe = top;
    Step();
    Take();

    Destroy(root);
    // A Ref stays valid between Destroy and the end of the frame, although searches already skip
    // the object.
    EXPECT_TRUE(handle);
    EXPECT_TRUE(root->IsDestroying());
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);  // the whole subtree is on its way out
    EXPECT_THAT(Take(), IsEmpty());

    Step();
    // No Update appears: an object waiting for destruction is not run in its last frame. Each
    // object is disabled and destroyed before its child's turn comes.
    EXPECT_THAT(Take(), ElementsAre("root.OnDisable", "root.OnDestroy", "child.OnDisable", "child.OnDestroy"));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(probe);
    EXPECT_EQ(Runtime::Get().ActiveScene().rootCount(), 0);
}

TEST_F(CoreTest, DestroyImmediateFreesAtOnceAndRepeatedDestroyIsHarmless) {
    GameObject* object = GameObject::Create("o");
    Probe* keep = AddProbe(object, "keep");
    Probe* gone = AddProbe(object, "gone");
    Ref<Probe> goneRef = gone;
    Step();
    Take();

    Destroy(gone);
    Destroy(gone);
    // Overtakes the two deferred requests. The component is torn down once, and the Step below
    // must cope with requests for something already freed.
    DestroyImmediate(gone);
    EXPECT_FALSE(goneRef);
    EXPECT_THAT(Take(), ElementsAre("gone.OnDisable", "gone.OnDestroy"));
    EXPECT_EQ(object->components().size(), 1u);
    EXPECT_EQ(object->GetComponent<Probe>(), keep);
    Step();
    EXPECT_THAT(Take(), ElementsAre("keep.Update", "keep.LateUpdate"));
}

TEST_F(CoreTest, ComponentsDestroyedDuringUpdateAreNeverCalledAgain) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    Probe* killer = AddProbe(a, "killer");
    AddProbe(b, "victim");
    Probe* self = AddProbe(c, "self");
    Step();
    Take();

    Ref<GameObject> bRef = b, cRef = c;
    // The killer was added first and updates first, so the victim is freed before its turn and
    // never reaches Update in this frame.
    killer->onUpdate = [b](Probe&) { DestroyImmediate(b); };
    // Immediately destroying one's own object from inside its method is deferred, not a crash.
    self->onUpdate = [c](Probe&) { DestroyImmediate(c); };
    Step();
    // self finishes its Update, gets no LateUpdate, and is torn down only after the killer's
    // LateUpdate, at the end of the frame.
    EXPECT_THAT(Take(), ElementsAre("killer.Update", "victim.OnDisable", "victim.OnDestroy", "self.Update",
                                    "killer.LateUpdate", "self.OnDisable", "self.OnDestroy"));
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(cRef);
}

TEST_F(CoreTest, DestroyInsideOnDestroyAndObjectsMadeThereAreCleanedUp) {
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    Probe* p = AddProbe(first, "first");
    AddProbe(second, "second");
    p->onDestroy = [second, first](Probe&) {
        // Requested while the end-of-frame teardown is already running, and still carried out
        // within the same Step.
        Destroy(second);
        GameObject::Create("late", first);  // goes with its parent
    };
    Ref<GameObject> secondRef = second;
    Destroy(first);
    Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Runtime::Get().ActiveScene().rootCount(), 0);
}

TEST_F(CoreTest, PersistingObjectsSurviveSceneReplacement) {
    GameObject* manager = GameObject::Create("manager");
    GameObject* inner = GameObject::Create("inner", manager);
    AddProbe(inner, "kept");
    AddProbe(GameObject::Create("level"), "level");
    DontDestroyOnLoad(inner);  // takes its root along
    // Drops the Awake and OnEnable events. No frame has run yet, so Start is still due for both
    // probes.
    Take();

    Scene& next = Runtime::Get().ReplaceActiveScene("Next", 2);
    // Called from outside any component, the replacement tears the old scene down at once, even
    // objects that never started.
    EXPECT_THAT(Take(), ElementsAre("level.OnDisable", "level.OnDestroy"));
    EXPECT_EQ(&Runtime::Get().ActiveScene(), &next);
    EXPECT_EQ(next.buildIndex(), 2);
    EXPECT_EQ(manager->scene(), &Runtime::Get().PersistentScene());
    GameObject* fresh = GameObject::Create("fresh");
    // Roots of the active scene come before the persisting ones, although manager was created
    // first.
    EXPECT_THAT(AllRootObjects(), ElementsAre(fresh, manager));
    EXPECT_EQ(FindObjectOfType<Probe>(), inner->GetComponent<Probe>());
    Step();
    // The pending Start survives the move to the persistent scene and runs once.
    EXPECT_THAT(Take(), ElementsAre("kept.Start", "kept.Update", "kept.LateUpdate"));
}

TEST_F(CoreTest, SceneReplacedFromInsideAComponentKeepsThatComponentUntilFrameEnd) {
    GameObject* level = GameObject::Create("level");
    Probe* loader = AddProbe(level, "loader");
    Ref<GameObject> levelRef = level;
    Step();
    loader->onUpdate = [](Probe& self) {
        // The new scene becomes active immediately, but the old objects live on until the end of
        // the frame because one of them is still running.
        Runtime::Get().ReplaceActiveScene("Next", 1);
        self.transform()->localZ = 1;  // still alive
    };
    Take();

    Step();
    // The loader gets no LateUpdate after its scene has been replaced.
    EXPECT_THAT(Take(), ElementsAre("loader.Update", "loader.OnDisable", "loader.OnDestroy"));
    EXPECT_FALSE(levelRef);
    EXPECT_EQ(Runtime::Get().ActiveScene().name(), "Next");
    EXPECT_EQ(Runtime::Get().ActiveScene().rootCount(), 0);
}

TEST_F(CoreTest, ResetDestroysEverythingDropsPendingWorkAndRestoresTime) {
    AddProbe(GameObject::Create("a"), "a");
    GameObject* kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);
    AddProbe(kept, "kept");
    Time::timeScale = 0.5f;
    // Moves the frame count and the clock away from zero, so the checks after the reset prove
    // something.
    Step(3);
    auto resets = std::make_shared<int>(0);  // the hook stays registered for later tests
    Runtime::Get().AddResetHook([resets] { ++*resets; });
    Runtime::Get().AtEndOfFrame([this] { events.push_back("endOfFrame"); });
    // This and the end-of-frame callback are left pending on purpose. The Step after the reset
    // would run them if they had not been dropped.
    MainThread::Post([this] { events.push_back("posted"); });
    Take();

    Runtime::Get().Reset();
    // Objects in the active scene go before the persisting ones.
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnDestroy", "kept.OnDisable", "kept.OnDestroy"));
    EXPECT_EQ(*resets, 1);
    EXPECT_TRUE(AllRootObjects().empty());
    EXPECT_EQ(Runtime::Get().ActiveScene().name(), "Untitled");
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_EQ(Time::time, 0.f);
    Step();
    EXPECT_THAT(Take(), IsEmpty());
}

}  // namespace
}  // namespace engine::test
