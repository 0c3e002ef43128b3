#pragma once

// Why an advertisement is asked for; decides interstitial or rewarded video.
enum class AdType {
    Stimulate = 0,
    GotoMainPage = 1,
    GetTask = 2,
    GetAchiev = 3,
    ResetLife = 4,
    MultiAwards = 5,
    UseProp = 6,
    Refresh = 7,
    Continue = 8,
    Finish = 9,
    ForceGround = 10,
    Skin = 11,
    ResetLife2 = 12,
};
