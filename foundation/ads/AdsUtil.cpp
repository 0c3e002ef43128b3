/*
 * Maps each kind of ad to its helper and sends every show through ShowThrough. The plain names go
 * to FacebookHelper and the IS names to IronsourceHelper. A result of 0 means nothing is on screen
 * and neither callback will run, so the caller may try the other helper.
 */
#include "foundation/ads/AdsUtil.h"

#include "engine/core/log.h"
#include "foundation/ads/AdNetwork.h"
#include "foundation/ads/NativeCallbackReceiver.h"

namespace {
// Arms the receiver before the helper is asked, so an answer can never arrive unarmed.
int ShowThrough(AdNetwork& network, bool rewarded, AdsUtil::Callback finish, AdsUtil::Callback cancel) {
    // The receiver is a scene component. Without it no outcome could be delivered, so the ad is
    // refused rather than shown with its callbacks lost.
    NativeCallbackReceiver* receiver = NativeCallbackReceiver::GetInstance();
    if (!receiver) {
        engine::Debug::LogWarning("ad not shown: no callback receiver in the scene");
        return 0;
    }
    int requestId = receiver->Arm(std::move(finish), std::move(cancel));
    int shown = rewarded ? network.showRewardVideoAds(requestId) : network.showInsertAds(requestId);
    // Clears the id of the failed request, so a stray answer to it finds nothing armed. The
    // receiver holds one request at a time, and Arm has already replaced any earlier one.
    if (!shown) receiver->Disarm();
    return shown;
}
}  // namespace

bool AdsUtil::isRewardAdsLoaded() { return FacebookHelper::getInstance().isRewardVedioAdLoaded(); }
bool AdsUtil::isRewardISAdsLoaded() { return IronsourceHelper::getInstance().isRewardVedioAdLoaded(); }
bool AdsUtil::isInsertAdsLoaded() { return FacebookHelper::getInstance().isInsertAdLoaded(); }
bool AdsUtil::isInsertISAdsLoaded() { return IronsourceHelper::getInstance().isInsertAdLoaded(); }

int AdsUtil::showRewardAds(Callback finish, Callback cancel) {
    return ShowThrough(FacebookHelper::getInstance(), true, std::move(finish), std::move(cancel));
}
int AdsUtil::showRewardISAds(Callback finish, Callback cancel) {
    return ShowThrough(IronsourceHelper::getInstance(), true, std::move(finish), std::move(cancel));
}
int AdsUtil::showInsertAds(Callback finish, Callback cancel) {
    return ShowThrough(FacebookHelper::getInstance(), false, std::move(finish), std::move(cancel));
}
int AdsUtil::showInsertISAds(Callback finish, Callback cancel) {
    return ShowThrough(IronsourceHelper::getInstance(), false, std::move(finish), std::move(cancel));
}
int AdsUtil::LoadRewardAds() { return FacebookHelper::getInstance().loadRewardVedioAds(); }
int AdsUtil::LoadInsertAds() { return FacebookHelper::getInstance().loadInsertAds(); }
