// The app's ad layer on the desktop, standing in for the phone's native ad helpers. Each network
// answers whether an ad is ready and shows one as a timed overlay; the outcome reaches the callback
// receiver on a later frame, never inside the show call, echoing the request id it was shown with.
#pragma once

#include <functional>
#include <string>

class AdNetwork {
public:
    enum class Kind { Rewarded, Interstitial };

    explicit AdNetwork(std::string name) : name_(std::move(name)) {}

    bool isRewardVedioAdLoaded() const { return available(); }
    bool isInsertAdLoaded() const { return available(); }
    // 1 when the ad is on screen, 0 when it could not be shown.
    int showRewardVideoAds(int requestId) { return Show(Kind::Rewarded, requestId); }
    int showInsertAds(int requestId) { return Show(Kind::Interstitial, requestId); }
    int loadRewardVedioAds() { return available() ? 1 : 0; }
    int loadInsertAds() { return available() ? 1 : 0; }

    const std::string& name() const { return name_; }

    // Whether the desktop ad layer has ads at all (the --no-ads setting turns them off).
    static void SetAvailable(bool available) { available_ = available; }
    static bool available() { return available_; }

    // How an ad is put on screen; the default opens the ad overlay dialog. Tests replace it.
    using Presenter = std::function<bool(Kind kind, int requestId)>;
    static void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

private:
    int Show(Kind kind, int requestId);
    std::string name_;
    static inline bool available_ = true;
    static inline Presenter presenter_;
};

// The two helpers the broker asks, each through its static getInstance().
class FacebookHelper {
public:
    static AdNetwork& getInstance();
};
class IronsourceHelper {
public:
    static AdNetwork& getInstance();
};
