/*
 * Decides which kind of ad a reason gets, tries the networks in turn and runs the caller's
 * callbacks. Update runs the cooldown of the free-gem video and broadcasts it through
 * GlobalEventHandle until m_isWatch turns true; a completed video turns it false and starts the
 * next cooldown. The stamp of the last video is stored, so the cooldown carries on across
 * restarts. Initialize must run before use for that stored stamp to be read.
 */
#include "foundation/ads/AdsManager.h"

#include "engine/core/log.h"
#include "engine/data/store.h"
#include "engine/text/format.h"
#include "foundation/ads/AdsUtil.h"
#include "foundation/profile/Constant.h"
#include "foundation/profile/GM.h"
#include "foundation/profile/StoredValues.h"
#include "foundation/events/GlobalEventHandle.h"
#include "foundation/progress/TaskData.h"
#include "foundation/dialogs/ToastManager.h"

using engine::PlayerPrefs;

namespace {
constexpr int kCooldownSeconds = static_cast<int>(Constant::CONSATNT_ADS_MAXTIME);
constexpr int kReturnInterstitialSeconds = 300;
constexpr double kLatestStamp = 253402300799;  // the last second of the year 9999

// Returns 0, meaning never, for a missing, malformed or out-of-range stamp. With 0 the elapsed
// time is decades long, so the video becomes ready on the next Update.
int64_t ReadStamp(const char* key) {
    std::string text = PlayerPrefs::GetString(key, "nil");
    if (text == "nil") return 0;
    double value = 0;
    if (!engine::TryParseDouble(text, value)) {
        engine::Debug::LogWarning(std::string("malformed stored time stamp, read as never: ") + key);
        return 0;
    }
    return StoredValues::InRange(key, value, 0, kLatestStamp) ? static_cast<int64_t>(value) : 0;
}

void StoreStamp(const char* key, int64_t stamp) { PlayerPrefs::SetString(key, std::to_string(stamp)); }

void SetVideoPlaying(bool playing) { GM::GetInstance().SetIsPlayVedioAds(playing); }
}  // namespace

void AdsManager::Initialize() {
    delete m_instance;
    m_instance = new AdsManager();
    m_instance->m_isWatch = false;
    m_instance->m_preVedioTime = ReadStamp(Constant::LOCALDATA_PRE_VEDIOTIME);
    // Counts start-up as an interstitial, so the first one on returning to the app comes at least
    // 300 seconds later.
    m_instance->SaveInsertTime();
}

AdsManager& AdsManager::GetInstance() {
    // A manager made here has not read the stored stamp; Initialize later replaces it, so do not
    // keep the returned reference.
    if (!m_instance) m_instance = new AdsManager();
    return *m_instance;
}

int64_t AdsManager::GetTimeStamp() { return engine::Clock::Get().UtcNow().UnixSeconds(); }

void AdsManager::SaveInsertTime() {
    m_preInsertTime = GetTimeStamp();
    StoreStamp(Constant::LOCALDATA_PRE_INSERTTIME, m_preInsertTime);
}

void AdsManager::SaveVedioTime() {
    m_preVedioTime = GetTimeStamp();
    StoreStamp(Constant::LOCALDATA_PRE_VEDIOTIME, m_preVedioTime);
}

void AdsManager::Update() {
    // Once the video is ready nothing more is emitted. Listeners that subscribe later must ask
    // IsWatch themselves.
    if (m_isWatch) return;
    int64_t elapsed = GetTimeStamp() - m_preVedioTime;
    if (elapsed < 0) {
        // The clock went back: restart the cooldown from now rather than lock the video until then.
        SaveVedioTime();
        elapsed = 0;
    }
    m_stimulateTimer = static_cast<float>(elapsed);
    int64_t remaining = kCooldownSeconds - elapsed;
    if (remaining <= 0) {
        m_isWatch = true;
        m_stimulateTimer = 0;
        remaining = 0;
    }
    // With 65 seconds left this sends "01:05" and false; the final call of a cooldown sends
    // "00:00" and true. The flag is set before the event, so a listener that reads IsWatch sees
    // the same state.
    GlobalEventHandle::EmitAdsHandle(engine::Format("{0:D2}:{1:D2}", remaining / 60, remaining % 60), m_isWatch);
}

void AdsManager::PlayInterstitial(Callback finishCallback) {
    // A closed or cancelled interstitial still lets the waiting action go on.
    auto done = [finishCallback] {
        if (finishCallback) finishCallback();
    };
    // A show that returns 0 has been disarmed and will not run its callbacks, so falling through
    // to the next network, or to done itself, cannot continue the action twice.
    if (AdsUtil::isInsertISAdsLoaded() && AdsUtil::showInsertISAds(done, done)) return;
    if (AdsUtil::isInsertAdsLoaded() && AdsUtil::showInsertAds(done, done)) return;
    done();
}

void AdsManager::PlayRewarded(Callback complete, Callback cancel, Callback unLoadCallfunc) {
    // The flag is up from before the show until an outcome, which keeps PlayTransiformGroundAds
    // from adding an interstitial. Each way out must lower it: completion, cancel, or no ad at
    // all.
    SetVideoPlaying(true);
    auto onComplete = [complete] {
        SetVideoPlaying(false);
        if (complete) complete();
    };
    auto onCancel = [cancel] {
        SetVideoPlaying(false);
        if (cancel) cancel();
    };
    if (AdsUtil::isRewardAdsLoaded() && AdsUtil::showRewardAds(onComplete, onCancel)) return;
    if (AdsUtil::isRewardISAdsLoaded() && AdsUtil::showRewardISAds(onComplete, onCancel)) return;
    ToastManager::Show("TXT_NO_50014", true);
    SetVideoPlaying(false);
    // With no ad to show, only this callback runs; the cancel callback is reserved for an ad that
    // was opened and closed early.
    if (unLoadCallfunc) unLoadCallfunc();
}

// Interstitial reasons use only finishCallback, since a cancel also counts as finishing. Stimulate
// uses neither finishCallback nor cancelCallback, and during its cooldown it shows a toast and
// runs no callback.
void AdsManager::Play(AdType type, Callback finishCallback, Callback cancelCallback, int awardValue,
                      Callback unLoadCallfunc) {
    switch (type) {
        case AdType::GotoMainPage:
        case AdType::GetTask:
        case AdType::GetAchiev:
        case AdType::Refresh:
        case AdType::Continue:
        case AdType::Finish:
        case AdType::ForceGround:
            PlayInterstitial(std::move(finishCallback));
            return;
        case AdType::ResetLife:
        case AdType::UseProp:
        case AdType::Skin:
        case AdType::ResetLife2:
            PlayRewarded(std::move(finishCallback), std::move(cancelCallback), std::move(unLoadCallfunc));
            return;
        case AdType::MultiAwards:
            PlayRewarded(
                [finishCallback, awardValue] {
                    // Pays before the caller's callback, so that callback already sees the new
                    // diamond balance.
                    GM::GetInstance().AddDiamond(awardValue, true);
                    if (finishCallback) finishCallback();
                },
                std::move(cancelCallback), std::move(unLoadCallfunc));
            return;
        case AdType::Stimulate:
            if (!m_isWatch) {
                ToastManager::Show("TXT_NO_50013", true);
                return;
            }
            PlayRewarded(
                [awardValue] {
                    // Fetched when the answer arrives, not captured at the click, because
                    // Initialize may have replaced the instance in between.
                    AdsManager& self = GetInstance();
                    // Only completion starts a new cooldown; a cancelled video leaves the button
                    // ready.
                    self.m_isWatch = false;
                    self.SaveVedioTime();
                    GM::GetInstance().AddDiamond(awardValue, true);
                    TaskData::GetInstance().Add(100105, 1, true);
                },
                {}, std::move(unLoadCallfunc));
            return;
    }
}

void AdsManager::PlayTransiformGroundAds() {
    if (GM::GetInstance().IsFirstFinishGame()) return;
    if (GM::GetInstance().IsPlayVedioAds()) return;
    if (GetTimeStamp() - m_preInsertTime >= kReturnInterstitialSeconds) {
        // Stamped before the attempt, so the next 300 seconds count even when no network had an
        // ad.
        SaveInsertTime();
        Play(AdType::ForceGround, {}, {}, 5);
    }
}
