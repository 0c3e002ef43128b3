// Clock room: the day clock and its daily resets (GlobalTimer) and the seven-day sign-in record
// (LoginData).
//
// The day clock: play-time counters, the free-gem countdown tick, and the day-change chain when the
// calendar day has moved on since the remembered moment.
#pragma once

#include "engine/core/delegate.h"
#include "engine/core/time.h"

class GlobalTimer {
public:
    static void Initialize();
    // The instance; one made on first use remembers now, so it sees no day change until a day passes.
    static GlobalTimer& GetInstance();
    static void Discard();

    // Run once per frame by the start-up component.
    void Update();
    void TrackTotalTime();
    void TrackMiniTime();

    engine::MulticastDelegate<> RefreshHandle;

    float GameTotalTime() const { return m_gameTotalTime; }
    float GameMiniTime() const { return m_gameMiniTime; }
    engine::DateTime SaveTimer() const { return m_saveTimer; }

private:
    GlobalTimer() = default;
    void RunDayChange();
    static inline GlobalTimer* m_instance = nullptr;

    float m_gameTotalTime = 0;
    float m_gameMiniTime = 0;
    engine::DateTime m_saveTimer = engine::Clock::Get().Now();
};
