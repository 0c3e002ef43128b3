/*
 * Exercises the order in which components receive their callbacks as objects are activated,
 * reparented, disabled and stepped through frames. Each test builds a small tree of probes that
 * append "name.Callback" to one shared event list, then changes activity or calls Step and
 * compares what Take returns. Take also empties the list, so every expectation covers just the
 * events since the previous Take. Within a frame the Start calls come first, then the Update
 * calls, then the LateUpdate calls, each phase in tree order.
 */
#include <gmock/gmock.h>

#include "core_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The way templates are built: an inactive root, components added and bound, then activated.
TEST_F(CoreTest, TreeActivatedAfterBuildAwakensEveryComponentBeforeAnyStart) {
    GameObject* root = GameObject::Create("root");
    root->SetActive(false);
    GameObject* child = GameObject::Create("child", root);
    GameObject* hidden = GameObject::Create("hidden", root);
    hidden->SetActive(false);
    AddProbe(root, "root");
    AddProbe(child, "child");
    AddProbe(GameObject::Create("leaf", child), "leaf");
    AddProbe(hidden, "hidden");
    EXPECT_THAT(Take(), IsEmpty());

    // The walk is depth first, and each component gets Awake and OnEnable as a pair before the
    // next one is visited. "hidden" keeps its own inactive flag, so switching on the root does not
    // wake it.
    root->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable", "leaf.Awake",
                                    "leaf.OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("root.Start", "child.Start", "leaf.Start", "root.Update", "child.Update",
                                    "leaf.Update", "root.LateUpdate", "child.LateUpdate", "leaf.LateUpdate"));

    // An object that was inactive wakes on its first activation and starts in the next frame.
    hidden->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("hidden.Awake", "hidden.OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("hidden.Start", "root.Update", "child.Update", "leaf.Update", "hidden.Update",
                                    "root.LateUpdate", "child.LateUpdate", "leaf.LateUpdate", "hidden.LateUpdate"));
}

TEST_F(CoreTest, TogglingActiveRunsEnableAndDisableInWalkOrderWithoutNewAwakeOrStart) {
    GameObject* root = GameObject::Create("root");
    AddProbe(root, "a");
    AddProbe(GameObject::Create("child", root), "b");
    Step();
    // Drops the events of waking and of the first frame, so that any second Awake or Start would
    // show up below.
    Take();

    root->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "b.OnDisable"));
    Step();
    EXPECT_THAT(Take(), IsEmpty());
    root->SetActive(true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "b.OnEnable", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(CoreTest, DisabledComponentAwakesButStartsOnlyOnceEnabled) {
    GameObject* object = GameObject::Create("o");
    auto* probe = object->AddComponent<Probe>(&events, "p");
    EXPECT_THAT(Take(), ElementsAre("p.Awake", "p.OnEnable"));
    // Start has not run yet, because no frame has passed. It stays pending through the two
    // disabled frames and comes in the first frame after enabling.
    probe->SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable"));
    Step(2);
    EXPECT_THAT(Take(), IsEmpty());

    probe->SetEnabled(true);
    Step();
    EXPECT_THAT(Take(), ElementsAre("p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"));
}

TEST_F(CoreTest, ReparentingUnderInactiveParentDisablesAndBackEnables) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* object = GameObject::Create("o");
    AddProbe(object, "p");
    Take();

    // The object's own active flag is untouched here; only its state in the hierarchy changes.
    // That is why moving it back out enables the probe without a SetActive call.
    object->SetParent(off);
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable"));
    EXPECT_FALSE(object->activeInHierarchy());
    // A null parent makes the object a root of the active scene again.
    object->SetParent(nullptr);
    EXPECT_THAT(Take(), ElementsAre("p.OnEnable"));
    EXPECT_EQ(object->scene(), &Runtime::Get().ActiveScene());
}

TEST_F(CoreTest, ComponentsCreatedDuringStartOrUpdateWaitForTheNextFrame) {
    GameObject* object = GameObject::Create("o");
    Probe* spawner = AddProbe(object, "spawner");
    // The new object is active, so its Awake and OnEnable run inside AddProbe, in the middle of
    // the spawner's Start. Its own Start has to wait for the next Step.
    spawner->onStart = [this](Probe&) { AddProbe(GameObject::Create("fromStart"), "s"); };
    spawner->onUpdate = [this](Probe& self) {
        AddProbe(GameObject::Create("fromUpdate"), "u");
        // Without this reset the second frame would spawn another "u" and add its events to the
        // list.
        self.onUpdate = nullptr;
    };
    Take();

    Step();
    EXPECT_THAT(Take(), ElementsAre("spawner.Start", "s.Awake", "s.OnEnable", "spawner.Update", "u.Awake",
                                    "u.OnEnable", "spawner.LateUpdate"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("s.Start", "u.Start", "spawner.Update", "s.Update", "u.Update",
                                    "spawner.LateUpdate", "s.LateUpdate", "u.LateUpdate"));
}

TEST_F(CoreTest, ThrowingCallbacksAreLoggedWithTypeAndCallAndTheFrameGoesOn) {
    GameObject* object = GameObject::Create("board");
    object->SetActive(false);
    Probe* bad = AddProbe(object, "bad");
    bad->onAwake = [](Probe&) { throw std::runtime_error("awake failed"); };
    Probe* worse = AddProbe(object, "worse");
    worse->onUpdate = [](Probe&) { throw std::runtime_error("update failed"); };
    AddProbe(object, "good");
    // The exception from Awake must stay inside the runtime. The log line is put together from the
    // component type, the call and the object's name.
    EXPECT_NO_THROW(object->SetActive(true));
    EXPECT_TRUE(Logged("Probe.Awake on 'board' threw: awake failed"));
    Take();

    // Two frames show that a throw in Update neither stops later components in the same frame nor
    // removes the throwing one: "worse" still gets LateUpdate both times.
    EXPECT_NO_THROW(Step(2));
    EXPECT_TRUE(Logged("Probe.Update on 'board' threw: update failed"));
    const auto after = Take();
    EXPECT_EQ(std::count(after.begin(), after.end(), "good.Update"), 2);
    EXPECT_EQ(std::count(after.begin(), after.end(), "worse.LateUpdate"), 2);
}

TEST_F(CoreTest, ApplicationPauseReachesOnlyActiveEnabledComponents) {
    AddProbe(GameObject::Create("on"), "on");
    GameObject* off = GameObject::Create("off");
    AddProbe(off, "off");
    off->SetActive(false);
    AddProbe(GameObject::Create("disabled"), "disabled")->SetEnabled(false);
    Take();

    // All three probes have been awake at some point, so what counts is their state at the moment
    // of sending.
    Runtime::Get().SendApplicationPause(true);
    EXPECT_THAT(Take(), ElementsAre("on.Pause"));
}

}  // namespace
}  // namespace engine::test
