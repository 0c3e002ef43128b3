/*
 * Plays ads through AdsManager on the loaded main scene and checks the callbacks, gems, task
 * progress and cooldowns that follow. An ad that can be shown appears as an ADSimulator on top of
 * the dialogs, and it ends by running out, by its close button or by an answer given to
 * NativeCallbackReceiver. Tests move the harness clock for long waits and then step a frame, so
 * that the managers see the new time.
 */
#include <gtest/gtest.h>

#include "tests/foundation/MainSceneFixture.h"
#include "engine/core/component.h"
#include "engine/data/store.h"
#include "foundation/ads/ADSimulator.h"
#include "foundation/ads/AdsManager.h"
#include "foundation/profile/Constant.h"
#include "foundation/dialogs/DialogManager.h"
#include "foundation/profile/GM.h"
#include "foundation/language/Language.h"
#include "foundation/ads/NativeCallbackReceiver.h"
#include "foundation/progress/TaskData.h"
#include "foundation/dialogs/ToastManager.h"

namespace {

class AdsTest : public MainSceneTest {
protected:
    AdsManager& ads() { return AdsManager::GetInstance(); }
    GM& gm() { return GM::GetInstance(); }
    // Gives nullptr when there is no dialog manager, no open dialog, or a top dialog that is not
    // an ad, so callers can use it to ask whether an ad is up.
    ADSimulator* Showing() {
        DialogManager* d = DialogManager::Instance();
        engine::GameObject* top = d ? d->Top() : nullptr;
        return top ? top->GetComponent<ADSimulator>() : nullptr;
    }
    // Plays `type` and lets the overlay run out (or closes it when `cancel`).
    void PlayThrough(AdType type, bool cancel, int award = 5) {
        // Each callback adds its own word, so the log shows which were called, in what order and
        // how often.
        ads().Play(type, [this] { log += "finish;"; }, [this] { log += "cancel;"; }, award, [this] { log += "none;"; });
        harness.Step();
        // No ad opens during a cooldown or when ads are unavailable; the helper then just steps
        // on, and the caller judges by the log, gems or toasts.
        if (ADSimulator* ad = Showing()) {
            if (cancel) ad->OnClickClose();
            else harness.StepSeconds(5.5f);
        }
        harness.Step();
    }
    // With no toasts the result is empty, so front() may be used only where a toast is expected.
    std::vector<std::string> LastToasts() {
        std::vector<std::string> out;
        for (const auto& t : ToastManager::GetInstance()->List()) out.push_back(t->text->text);
        return out;
    }
    std::string log;
};

TEST_F(AdsTest, FirstStartMakesTheFreeVideoReadyOnTheFirstFrameAndThenFallsQuiet) {
    EXPECT_TRUE(ads().IsWatch());  // the scene's first frames have run
    int raised = 0;
    // The handler refers to a local variable; TearDown clears the bus before another test could
    // raise the event.
    GlobalEventHandle::AdsHandle += {this, "t", [&](const std::string&, bool) { ++raised; }};
    harness.Step(3);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(Constant::LOCALDATA_PRE_INSERTTIME));
}

TEST_F(AdsTest, RewardsPerReason) {
    // The free video pays its gems without using the callbacks. The multiplied award pays and also
    // finishes, the other videos only report finish or cancel, and an interstitial finishes even
    // when closed early.
    struct Case {
        const char* name;
        AdType type;
        bool cancel;
        std::string wantLog;
        int wantGems;
    } cases[] = {
        {"free video", AdType::Stimulate, false, "", 5},
        {"free video cancelled", AdType::Stimulate, true, "", 0},
        {"continue by video", AdType::ResetLife, false, "finish;", 0},
        {"continue by video cancelled", AdType::ResetLife, true, "cancel;", 0},
        {"multiplied award", AdType::MultiAwards, false, "finish;", 7},
        {"continue by video (game 2)", AdType::UseProp, false, "finish;", 0},
        {"skin video", AdType::Skin, false, "finish;", 0},
        {"second continue video", AdType::ResetLife2, true, "cancel;", 0},
        {"interstitial: main page", AdType::GotoMainPage, false, "finish;", 0},
        {"interstitial: task", AdType::GetTask, false, "finish;", 0},
        {"interstitial: achievement", AdType::GetAchiev, false, "finish;", 0},
        {"interstitial: restart", AdType::Refresh, false, "finish;", 0},
        {"interstitial closed early still goes on", AdType::Continue, true, "finish;", 0},
        {"interstitial: finish", AdType::Finish, false, "finish;", 0},
        {"interstitial: return to the app", AdType::ForceGround, false, "finish;", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // All cases run in one runtime and the balance carries over, so gems and task progress are
        // compared as differences.
        int gems = gm().Diamond();
        int videos = TaskData::GetInstance().Get(100105).value;
        harness.clock().Advance(700);  // any cooldown is over
        harness.Step();
        // An award of 7 instead of the usual 5 shows that the amount passed to Play is the one
        // paid. The other kinds are given 5 as well, yet only the free video pays it.
        PlayThrough(c.type, c.cancel, c.type == AdType::MultiAwards ? 7 : 5);
        EXPECT_EQ(log, c.wantLog);
        EXPECT_EQ(gm().Diamond() - gems, c.wantGems);
        EXPECT_FALSE(gm().IsPlayVedioAds());
        bool paidVideo = c.type == AdType::Stimulate && !c.cancel;
        EXPECT_EQ(TaskData::GetInstance().Get(100105).value - videos, paidVideo ? 1 : 0);
        if (paidVideo) {
            // The time stored on payment starts the cooldown, which is why the video is no longer
            // ready just below.
            EXPECT_EQ(engine::PlayerPrefs::GetString(Constant::LOCALDATA_PRE_VEDIOTIME),
                      std::to_string(AdsManager::GetTimeStamp()));
            EXPECT_FALSE(ads().IsWatch());
        }
    }
}

TEST_F(AdsTest, UnavailableAdsTakeTheirFallbacks) {
    AdNetwork::SetAvailable(false);
    PlayThrough(AdType::ResetLife, false);
    // An unavailable video reports "none" alone, neither finish nor cancel, so the caller can
    // choose its own way on.
    EXPECT_EQ(log, "none;");
    EXPECT_FALSE(gm().IsPlayVedioAds());
    log.clear();
    // An interstitial only stands between two steps of the game, so without one the game goes on
    // as if it had been seen.
    ads().Play(AdType::Refresh, [this] { log += "finish;"; });
    EXPECT_EQ(log, "finish;");  // at once, inside Play
    EXPECT_EQ(LastToasts().front(), Language::GetText("TXT_NO_50014"));
}

TEST_F(AdsTest, TheFreeVideoCoolsDownForTenMinutes) {
    harness.Step();
    PlayThrough(AdType::Stimulate, false);
    int gems = gm().Diamond();
    std::vector<std::string> texts;
    GlobalEventHandle::AdsHandle += {this, "t", [&](const std::string& text, bool) { texts.push_back(text); }};
    harness.clock().Advance(1);
    harness.Step();
    // One of the 600 seconds has passed, and 599 seconds are 9 minutes 59.
    EXPECT_EQ(texts.back(), "09:59");
    PlayThrough(AdType::Stimulate, false);  // during the cooldown: a toast, no ad
    EXPECT_EQ(gm().Diamond(), gems);
    EXPECT_EQ(LastToasts().front(), Language::GetText("TXT_NO_50013"));
    harness.clock().Advance(600);
    harness.Step();
    EXPECT_TRUE(ads().IsWatch());
}

TEST_F(AdsTest, AClockSetBackNeverLocksTheVideoLongerThanTheCooldown) {
    harness.Step();
    PlayThrough(AdType::Stimulate, false);
    // The stored start now lies a day ahead. A plain subtraction would leave 86400 + 600 seconds
    // to wait, but the wait shown is held at ten minutes.
    harness.clock().Advance(-86400);
    std::vector<std::string> texts;
    GlobalEventHandle::AdsHandle += {this, "t", [&](const std::string& text, bool) { texts.push_back(text); }};
    harness.Step();
    EXPECT_EQ(texts.back(), "10:00");
    // The clock is still far behind the first stored start, so the wait must have been counted
    // anew from the moment the change was noticed.
    harness.clock().Advance(600);
    harness.Step();
    EXPECT_TRUE(ads().IsWatch());
}

TEST_F(AdsTest, EachShowAcceptsExactlyOneAnswer) {
    harness.Step();
    int gems = gm().Diamond();
    ads().Play(AdType::Stimulate, {}, {}, 5);
    harness.Step();
    ADSimulator* ad = Showing();
    ASSERT_NE(ad, nullptr);
    // The receiver takes the request id as text and matches it against the ad being shown.
    std::string id = std::to_string(ad->requestId);
    auto* receiver = NativeCallbackReceiver::GetInstance();
    receiver->OnAdsComplateCallback("999");  // not this request
    EXPECT_EQ(gm().Diamond(), gems);
    // The first matching answer pays and settles the request, so the repeat and the overlay's own
    // ending find nothing left to pay.
    receiver->OnAdsComplateCallback(id);
    receiver->OnAdsComplateCallback(id);  // a repeated answer
    EXPECT_EQ(gm().Diamond(), gems + 5);
    harness.StepSeconds(6);  // the overlay's own late answer
    EXPECT_EQ(gm().Diamond(), gems + 5);
}

TEST_F(AdsTest, ReturnInterstitialAfterFiveMinutesAway) {
    for (int i = 0; i < 2; ++i) gm().SetFirstFinishGame();
    ads().SaveInsertTime();
    harness.clock().Advance(299);
    ads().PlayTransiformGroundAds();
    harness.Step();
    EXPECT_EQ(Showing(), nullptr);
    // 299 + 1 = 300 seconds, so the limit itself already counts. The refused attempt in between
    // must not restart the wait, or one more second would not be enough.
    harness.clock().Advance(1);
    ads().PlayTransiformGroundAds();
    harness.Step();
    EXPECT_NE(Showing(), nullptr);
    // Showing the ad stores the present time, from which the next wait is measured.
    EXPECT_EQ(engine::PlayerPrefs::GetString(Constant::LOCALDATA_PRE_INSERTTIME),
              std::to_string(AdsManager::GetTimeStamp()));
}

}  // namespace
