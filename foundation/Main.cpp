/*
 * Boots the app by loading the configuration tables and building the shared managers, then ticks
 * GlobalTimer every frame, which in turn drives the ads countdown and the day change.
 */
#include "foundation/Main.h"

#include "engine/core/log.h"
#include "engine/data/store.h"
#include "engine/device/application.h"
#include "foundation/AchiveData.h"
#include "foundation/AdsManager.h"
#include "foundation/Configs.h"
#include "foundation/GM.h"
#include "foundation/GlobalTimer.h"
#include "foundation/LoginData.h"
#include "foundation/TaskData.h"

REGISTER_COMPONENT(Main);

void Main::Awake() {
    engine::Application::targetFrameRate = 60;
    engine::Application::multiTouchEnabled = false;
    if (!Configs::LoadConfig()) {
        engine::Debug::LogError("start-up stopped: a configuration table is missing or malformed");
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
    // Remembers which clear of the store these managers were built after. A later Awake with the
    // same number keeps them and their progress; a changed number rebuilds them.
    storeGeneration_ = engine::PlayerPrefs::ClearGeneration();
    firstStartupDone_ = true;
}

void Main::Update() { GlobalTimer::GetInstance().Update(); }
