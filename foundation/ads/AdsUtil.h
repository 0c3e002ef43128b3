// The only code that talks to the ad helpers. A show arms the callback receiver first, with the
// request id the outcome must echo, and then asks the helper; it returns the helper's result.
#pragma once

#include <functional>

class AdsUtil {
public:
    using Callback = std::function<void()>;

    static bool isRewardAdsLoaded();
    static bool isRewardISAdsLoaded();
    static bool isInsertAdsLoaded();
    static bool isInsertISAdsLoaded();
    static int showRewardAds(Callback finish, Callback cancel);
    static int showRewardISAds(Callback finish, Callback cancel);
    static int showInsertAds(Callback finish, Callback cancel);
    static int showInsertISAds(Callback finish, Callback cancel);
    static int LoadRewardAds();
    static int LoadInsertAds();
};
