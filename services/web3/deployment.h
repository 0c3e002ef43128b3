// Where the 3D demo finds the Web3 backend and the reward contract: installed by the app (or a test)
// from the settings before the demo scene starts.
//
//   "web3": {"appId": "trio-web3", "rewardsContract": "0x..."}   (the server: "endpoints.web3")
#pragma once

#include <string>

namespace web3 {

// The reward contract of the shipped test chain (assets/Services/Web3Chain.json).
inline constexpr const char* kDefaultRewardsContract = "0x6c3f1a9e2b4d8f0a7c5e3b1d9f2a4c6e8b0d2f47";

struct Deployment {
    std::string serverUrl;
    std::string appId;
    std::string rewardsContract = kDefaultRewardsContract;  // on "mumbai"

    static const Deployment& Current();
    static void SetCurrent(Deployment deployment);
};

}  // namespace web3
