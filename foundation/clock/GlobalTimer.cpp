/*
 * Counts play time, drives the ads countdown and starts the daily reset. Update compares the clock
 * with m_saveTimer and runs RunDayChange when they are a day or more apart. The date is also
 * stored, so a change that happened while the app was closed is noticed after the next start.
 */
#include "foundation/clock/GlobalTimer.h"

#include "engine/core/log.h"
#include "engine/data/store.h"
#include "engine/text/format.h"
#include "foundation/ads/AdsManager.h"
#include "foundation/profile/Constant.h"
#include "foundation/progress/DotManager.h"
#include "foundation/profile/GM.h"
#include "foundation/clock/LoginData.h"
#include "foundation/profile/StoredValues.h"
#include "foundation/progress/TaskData.h"
#include "foundation/dialogs/Utils.h"

using engine::PlayerPrefs;

namespace {
void StoreToday() { PlayerPrefs::SetString(Constant::LOCAL_TIMER, engine::FormatDate(engine::Clock::Get().Now())); }
}  // namespace

void GlobalTimer::Initialize() {
    Discard();
    m_instance = new GlobalTimer();
    // The old date must be read before StoreToday overwrites it; the first Update then compares
    // against it.
    m_instance->m_saveTimer =
        StoredValues::ReadDate(Constant::LOCAL_TIMER, PlayerPrefs::GetString(Constant::LOCAL_TIMER, "-1"));
    StoreToday();
}

void GlobalTimer::Discard() {
    delete m_instance;
    m_instance = nullptr;
}

GlobalTimer& GlobalTimer::GetInstance() {
    if (!m_instance) m_instance = new GlobalTimer();
    return *m_instance;
}

void GlobalTimer::Update() {
    if (GM::GetInstance().GameId() != 0) m_gameMiniTime += engine::Time::deltaTime;
    m_gameTotalTime += engine::Time::deltaTime;
    // Comes before the early return below, which is taken on every ordinary frame.
    AdsManager::GetInstance().Update();
    if ((engine::Clock::Get().Now() - m_saveTimer).Days() == 0) return;
    RunDayChange();
}

void GlobalTimer::RunDayChange() {
    // Moved forward first, so the next frame finds no difference and the reset does not repeat.
    m_saveTimer = engine::Clock::Get().Now();
    StoreToday();
    TaskData::GetInstance().Reset();
    // Subscribers are told after the tasks were reset, so they do not show yesterday's progress.
    RefreshHandle.Invoke();
    LoginData::GetInstance().RunSerialDay();
    if (DotManager* dots = DotManager::GetInstance()) dots->Check();
    Utils::ShowLoginRewards();
    GM::GetInstance().ResetSkinFreeTime();
    GM::GetInstance().ResetFirstShare(0);
}

void GlobalTimer::TrackTotalTime() {
    if (m_gameTotalTime <= 0) return;
    engine::Debug::Log("Total Time:" + engine::FloatToString(m_gameTotalTime));
    // Back to zero, so a second call straight away logs nothing and no time is counted twice.
    m_gameTotalTime = 0;
}

void GlobalTimer::TrackMiniTime() {
    if (m_gameMiniTime <= 0) return;
    engine::Debug::Log("Mini Time:" + engine::FloatToString(m_gameMiniTime));
    m_gameMiniTime = 0;
}
