// Ads room: the ads broker (AdsManager, AdType, AdsUtil), the callback receiver of the ad layer
// (NativeCallbackReceiver) and the desktop ad layer (AdNetwork, ADSimulator).
//
// Every advertisement goes through Play: the reason decides interstitial or rewarded video, the first
// network with an ad shows it, and the caller's completion or cancel runs afterwards. The broker pays
// only the free-gem video (with its cooldown countdown) and the multiplied award.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/ads/AdType.h"

class AdsManager {
public:
    using Callback = std::function<void()>;

    static void Initialize();
    static AdsManager& GetInstance();

    // The free-gem countdown, once per frame from the day clock.
    void Update();
    void Play(AdType type, Callback finishCallback = {}, Callback cancelCallback = {}, int awardValue = 0,
              Callback unLoadCallfunc = {});
    void PlayTransiformGroundAds();
    void SaveInsertTime();
    void SaveVedioTime();
    static int64_t GetTimeStamp();

    bool IsWatch() const { return m_isWatch; }
    float StimulateTimer() const { return m_stimulateTimer; }

private:
    AdsManager() = default;
    void PlayInterstitial(Callback finishCallback);
    // Shows a rewarded video; `complete` runs on completion (after the playing flag is cleared).
    void PlayRewarded(Callback complete, Callback cancel, Callback unLoadCallfunc);
    static inline AdsManager* m_instance = nullptr;

    float m_stimulateTimer = 0;
    int64_t m_preVedioTime = 0;
    bool m_isWatch = false;
    int64_t m_preInsertTime = 0;
};
