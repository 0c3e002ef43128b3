/*
 * Walks the app through start-up: the splash, the main scene, the persistent objects and the
 * offline overlay. Scenes are loaded through SceneManager and time is moved by the harness, so a
 * result appears only after enough frames or seconds have been stepped. Main loads the tables, the
 * profile and the managers when it is created, and a later start-up rereads the profile but keeps
 * the managers unless the store was cleared. Handlers, Main's state and network reachability
 * belong to the process and are put back around the tests.
 */
#include <gtest/gtest.h>

#include "tests/foundation/FoundationTest.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/data/templates.h"
#include "engine/device/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/asset_overlay.h"
#include "foundation/profile/Constant.h"
#include "foundation/clock/GlobalTimer.h"
#include "foundation/startup/Main.h"
#include "foundation/startup/WhatCopyUseThis.h"
#include "foundation/startup/dontdestroy.h"

using engine::PlayerPrefs;
using engine::SceneManager;

namespace {

// Records whether any component had started when Main was created.
class StartProbe : public engine::Component {
public:
    COMPONENT_TYPE(StartProbe)
    void Start() override { ++starts; }
    // The count is static and outlives a test, so a test that uses it sets it to 0 first.
    static inline int starts = 0;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Handlers and the first-start mark would otherwise carry over, and a fresh start could
        // not be told from a later one.
        GlobalEventHandle::ClearAll();
        Main::ResetProcessState();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override {
        // A test may end offline, which would leave the overlay showing in the next one.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void Load(const char* scene, int frames = 2) {
        ASSERT_TRUE(SceneManager::LoadScene(scene));
        harness.Step(frames);
    }
    engine::testing::Harness harness;
    // The foundation's own main scene (the home hub is not part of these tests).
    engine::testing::AssetOverlay assets{engine::testing::AssetOverlay::Fixture("foundation")};
};

TEST_F(StartupTest, FirstStartStoresTheInstallRecords) {
    Load("MainScene");
    for (const char* key : {Constant::LOCAL_DATA_INITTIME, Constant::LOCAL_TIMER, Constant::LOCALDATA_PRE_INSERTTIME})
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_TRUE(PlayerPrefs::HasKey(AchiveData::GetLocalKey(1)));
    EXPECT_TRUE(PlayerPrefs::HasKey(TaskData::GetLocalKey(100101)));
    EXPECT_FALSE(PlayerPrefs::HasKey(Constant::LOCAL_SIGNINDATA));  // not on the install day
    EXPECT_TRUE(Main::FirstStartupDone());
}

TEST_F(StartupTest, StartUpRunsInTheCreationCallBeforeAnyStart) {
    StartProbe::starts = 0;
    auto* scene = engine::GameObject::Create("probe");
    scene->AddComponent<StartProbe>();
    engine::GameObject::Create("main")->AddComponent<Main>();
    // No frame has been stepped yet, so the tables and managers checked below can only come from
    // the AddComponent call. Components that read them in Start rely on this order.
    EXPECT_EQ(StartProbe::starts, 0);
    EXPECT_FALSE(Configs::TPlayers.empty());
    EXPECT_TRUE(AchiveData::GetInstance().Has(6));
}

TEST_F(StartupTest, ALaterStartUpRereadsTheProfileButKeepsTheManagers) {
    Load("MainScene");
    harness.StepSeconds(2);
    engine::DateTime remembered = GlobalTimer::GetInstance().SaveTimer();
    float played = GlobalTimer::GetInstance().GameTotalTime();
    PlayerPrefs::SetInt(Constant::LOCAL_DATA_DIAMOND, 77);
    harness.clock().Advance(3600);
    Load("MainScene");
    EXPECT_EQ(GM::GetInstance().Diamond(), 77);
    // The clock is an hour further on, so an unchanged time shows that the timer was kept and not
    // made again.
    EXPECT_EQ(GlobalTimer::GetInstance().SaveTimer(), remembered);
    EXPECT_GE(GlobalTimer::GetInstance().GameTotalTime(), played);
}

TEST_F(StartupTest, AClearedStoreMakesTheManagersAnew) {
    Load("MainScene");
    AchiveData::GetInstance().Add(2, 40, true);
    PlayerPrefs::DeleteAll();  // logout
    Load("MainScene");
    // A manager that was kept would still report 40; the cleared store makes start-up build new
    // ones and store their records again.
    EXPECT_EQ(AchiveData::GetInstance().Get(2).value, 0);
    EXPECT_TRUE(PlayerPrefs::HasKey(AchiveData::GetLocalKey(2)));
}

TEST_F(StartupTest, SplashHoldsTheMainSceneUntilTheFirstLogoIsShown) {
    Load("Splash", 1);
    harness.StepSeconds(0.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Splash");
    // Together 1.3 seconds have passed on the splash, after it still held at 0.5.
    harness.StepSeconds(0.8f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainScene");
}

TEST_F(StartupTest, OnePersistingObjectAndOneOverlaySurviveReloads) {
    Load("Splash", 1);
    harness.StepSeconds(1.5f);
    // The second splash brings its own copies of both objects, which must give way to the ones
    // already there.
    Load("Splash", 1);
    harness.StepSeconds(1.5f);
    EXPECT_EQ(engine::FindObjectsOfType<dontdestroy>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<WhatCopyUseThis>(true).size(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainScene");
}

TEST_F(StartupTest, TheMenuButtonShowsOnlyOnTheMainScene) {
    Load("LogInScene");
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Being offline shows the canvas, but the menu button stays hidden because the splash scene
    // has build index 0.
    Load("Splash", 2);  // the overlay is made here, the active scene has build index 0
    WhatCopyUseThis* overlay = WhatCopyUseThis::whatCopyUseThis();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->Canvas->activeSelf());
    EXPECT_FALSE(overlay->menubutton->activeSelf());
}

TEST_F(StartupTest, TheOverlayShowsWhileTheNetworkIsDown) {
    Load("Splash", 1);
    harness.StepSeconds(1.5f);  // now on the main scene, build index 1
    WhatCopyUseThis* overlay = WhatCopyUseThis::whatCopyUseThis();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->Canvas->activeSelf());
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // The overlay follows the network state frame by frame, so the change is seen only after a
    // step.
    harness.Step();
    EXPECT_TRUE(overlay->Canvas->activeSelf());
    EXPECT_TRUE(overlay->menubutton->activeSelf());
    Load("LogInScene");
    EXPECT_TRUE(overlay->Canvas->activeSelf());
    EXPECT_TRUE(overlay->menubutton->activeSelf());  // once shown, stays while offline
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    harness.Step();
    EXPECT_FALSE(overlay->Canvas->activeSelf());  // a short drop does not block the app
}

}  // namespace

REGISTER_COMPONENT(StartProbe);
