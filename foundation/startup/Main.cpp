/*
 * Starts the game's services in order when the component wakes, then drives the global timer every
 * frame. Waking again repeats the settings, configuration and profile steps but rebuilds the
 * managers only if the store was cleared in between.
 */
#include "foundation/startup/Main.h"

#include "engine/core/log.h"
#include "engine/data/store.h"
#include "engine/device/application.h"
#include "foundation/progress/AchiveData.h"
#include "foundation/ads/AdsManager.h"
#include "foundation/config/Configs.h"
#include "foundation/profile/GM.h"
#include "foundation/clock/GlobalTimer.h"
#include "foundation/clock/LoginData.h"
#include "foundation/progress/TaskData.h"

REGISTER_COMPONENT(Main);

void Main::Awake() {
    engine::Application::targetFrameRate = 60;
    engine::Application::multiTouchEnabled = false;
    // Has to come first: the achievement and task managers build their records from the
    // configuration tables.
    if (!Configs::LoadConfig()) {
        engine::Application::QuitWithError("start-up stopped: " + Configs::LoadError());
        return;
    }
    GM::GetInstance().Init();

    // A store cleared in this process (logout) belongs to another player: make the managers anew.
    if (firstStartupDone_ && engine::PlayerPrefs::ClearGeneration() == storeGeneration_) return;
    AchiveData::Discard();
    TaskData::Discard();
    TaskData::Initialize();
    LoginData::Initialize();
    GlobalTimer::Initialize();
    AdsManager::Initialize();
    AchiveData::Initialize();
    // Remembered so that a later Awake can tell whether the store has been cleared since.
    storeGeneration_ = engine::PlayerPrefs::ClearGeneration();
    firstStartupDone_ = true;
}

void Main::Update() { GlobalTimer::GetInstance().Update(); }
