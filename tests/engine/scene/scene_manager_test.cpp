/*
 * Drives scene loading frame by frame through the harness and checks which objects, log messages
 * and journal entries result. A probe component in the fixture scenes writes to a shared journal
 * when it wakes, which shows both the wake order and whether its reference was already resolved.
 * Load calls only queue work, so a test has to step the harness before it looks at the new scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/data/fields.h"
#include "engine/data/registry.h"
#include "engine/data/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Shared by the whole process, so SetUp empties it before each test and LoadFirst again after its
// own load.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class SceneProbe : public Component {
public:
    COMPONENT_TYPE(SceneProbe)
    Ref<GameObject> panel;
    void Bind(Fields& f) override { f.Field("panel", panel); }
    // Reports the reference as it stands at Awake: "Controller:panel=Panel" means it was bound
    // before waking, "null" that it was not.
    void Awake() override { Journal().push_back(name() + ":panel=" + (panel ? panel->name : std::string("null"))); }
};
REGISTER_COMPONENT(SceneProbe);

// Lets a pending load activate from inside a frame's Update.
class Releaser : public Component {
public:
    // Must be set before the first Update, which dereferences it without a check.
    std::shared_ptr<AsyncOperation> op;
    void Update() override { op->allowSceneActivation = true; }
};

std::vector<std::string> RootNames() {
    std::vector<std::string> names;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) names.push_back(root->name);
    return names;
}

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root has to point at the fixtures first, since the build list is read from there.
        Resources::SetRoot(std::filesystem::path(TRIO_ASSETS_DIR).parent_path() / "tests" / "fixtures");
        ASSERT_TRUE(SceneManager::LoadBuildList());
        Journal().clear();
    }
    void LoadFirst() {
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on.
        ASSERT_TRUE(SceneManager::LoadScene("First"));
        h.Step();
        ASSERT_EQ(SceneManager::GetActiveScene().name(), "First");
        Journal().clear();
    }
    // Steps until the background read has finished.
    void StepUntilParsed(const AsyncOperation& op) {
        // Progress stops at 0.9 once a scene is read but not yet activated. The loop gives up
        // quietly after 2000 steps, so callers check the progress themselves.
        for (int i = 0; i < 2000 && op.progress() < 0.9f; ++i) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    testing::Harness h;
};

TEST_F(SceneManagerTest, ReadsTheBuildList) {
    EXPECT_THAT(SceneManager::BuildList(), ElementsAre("First", "Second", "Broken", "Missing", "Bad"));
    // The index is the position in the list, counted from 0. A listed scene need not be loadable,
    // as Broken and Missing show in later tests.
    EXPECT_EQ(SceneManager::BuildIndexOf("Second"), 1);
    EXPECT_EQ(SceneManager::BuildIndexOf("Nope"), -1);
}

TEST_F(SceneManagerTest, LoadReplacesObjectsAtFrameEndAndKeepsPersistingOnes) {
    GameObject* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so it can be tested after the load; the
    // keeper survives and can be held by a plain pointer.
    Ref<GameObject> old = GameObject::Create("old");

    // True means only that the load was accepted. The swap happens inside the next Step.
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    EXPECT_TRUE(old) << "nothing changes before the frame ends";
    h.Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_THAT(RootNames(), ElementsAre("Canvas", "Controller"));
    EXPECT_THAT(Journal(), ElementsAre("Controller:panel=Panel"));  // a path across the scene's roots

    ASSERT_TRUE(SceneManager::LoadScene(1));
    h.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    EXPECT_THAT(RootNames(), ElementsAre("Menu", "Other", "Widget"));
    // The journal was not cleared between the loads, so the entry from First still leads. Widget
    // refers to "part", which is not a root.
    EXPECT_THAT(Journal(), ElementsAre("Controller:panel=Panel", "Other:panel=Menu", "Widget:panel=part"));
    EXPECT_EQ(keeper->name, "keeper");
    EXPECT_EQ(keeper->scene(), &Runtime::Get().PersistentScene());
}

TEST_F(SceneManagerTest, SceneNotInTheBuildIsRefused) {
    EXPECT_FALSE(SceneManager::LoadScene("Nope"));
    EXPECT_FALSE(SceneManager::LoadScene(99));
    // The asynchronous form signals refusal with a null pointer, so callers must test it before
    // use.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
    EXPECT_TRUE(h.Logged("scene 'Nope' is not in the build"));
    EXPECT_TRUE(h.Logged("no scene at build index 99"));
}

TEST_F(SceneManagerTest, MissingOrMalformedSceneLeavesTheCurrentOne) {
    LoadFirst();
    for (const char* name : {"Broken", "Missing"}) {
        // Both names are in the build list, so the call succeeds and the failure shows up only in
        // the log after the step.
        ASSERT_TRUE(SceneManager::LoadScene(name));
        h.Step();
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "First") << name;
        EXPECT_THAT(RootNames(), ElementsAre("Canvas", "Controller")) << name;
    }
    EXPECT_TRUE(h.Logged("Scenes/Broken: parse error at line 1"));
    EXPECT_TRUE(h.Logged("Scenes/Missing: scene file not found"));
}

TEST_F(SceneManagerTest, ObjectThatFailsToLoadIsReported) {
    LoadFirst();
    ASSERT_TRUE(SceneManager::LoadScene("Bad"));
    h.Step();
    EXPECT_TRUE(h.Logged("Scenes/Bad: objects[1].components[0]: unknown component 'Nope'"));
    // Unlike a parse error, this failure leaves neither the objects of First nor the entry before
    // the bad one.
    EXPECT_TRUE(RootNames().empty()) << "a scene loads whole or not at all";
}

TEST_F(SceneManagerTest, AsyncLoadWaitsForActivationThenActivatesAtThatFrameEnd) {
    LoadFirst();
    auto op = SceneManager::LoadSceneAsync("Second");
    ASSERT_NE(op, nullptr);
    // Set before any step; otherwise the scene could activate as soon as it had been read.
    op->allowSceneActivation = false;
    int completions = 0;
    op->completed = [&](AsyncOperation& done) {
        ++completions;
        EXPECT_EQ(&done, op.get());
        // The callback runs after the switch, so it already sees the new scene.
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    };
    StepUntilParsed(*op);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    h.Step(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_EQ(completions, 0);

    GameObject* releaser = GameObject::Create("releaser");
    DontDestroyOnLoad(releaser);
    // The operation is handed over before the next step, and the object is marked persistent so
    // that the switch does not destroy it.
    releaser->AddComponent<Releaser>()->op = op;
    h.Step(2);  // the releaser starts on the first, releases on the second frame's Update
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    EXPECT_THAT(RootNames(), ElementsAre("Menu", "Other", "Widget"));
    // Further frames must not call the callback again.
    h.Step(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(SceneManagerTest, AsyncLoadOfAMalformedSceneNeverCompletes) {
    LoadFirst();
    auto op = SceneManager::LoadSceneAsync("Broken");
    ASSERT_NE(op, nullptr);
    // Waits for the log message because a failed read leaves progress at 0, where StepUntilParsed
    // would use up its whole limit.
    for (int i = 0; i < 2000 && !h.Logged("Scenes/Broken"); ++i) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(h.Logged("Scenes/Broken: parse error"));
    h.Step(3);
    // Code that waits for isDone alone would wait forever after a failed read.
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
}

}  // namespace
}  // namespace engine
