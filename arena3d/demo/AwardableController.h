// A treasure that stands for one reward token of the reward contract. Once a player is signed in to
// the Web3 backend it asks, once, whether the player's wallet owns the token, and hides if it does.
// A chest raises it and makes it claimable when it opens; then a press on it (a camera ray that hits
// something within 0.9 units of it) sends the claim, claimReward(id) of the contract "Rewards" on
// "mumbai", through the wallet session, and the treasure hides once a transaction hash comes back.
//
// One claim at a time, and none before the ownership answer; a refused or failed claim leaves the
// treasure claimable.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/world/vector_math.h"

class AwardableController : public engine::Component {
public:
    COMPONENT_TYPE(AwardableController)
    void Bind(engine::Fields& f) override;
    void Update() override;

    std::string NftTokenId;
    // Empty: the reward contract of the deployment.
    std::string AwardContractAddress;
    bool isOwned = false;
    bool isInitialized = false;
    bool canBeClaimed = false;

    // Moves the treasure by `offset` in its own axes.
    void Display(glm::vec3 offset);
    void SetCanBeClaimed();
    void ClaimRewardAsync();

    static constexpr int kMumbaiChainId = 80001;
    static constexpr float kPressReach = 0.9f;
    static constexpr int kClaimGas = 80000;

    bool ownershipKnown() const { return ownershipKnown_; }
    bool claiming() const { return claiming_; }

private:
    void CheckOwnership();
    bool PressedNearby() const;
    void Claimed(const std::string& answer);

    bool ownershipKnown_ = false;
    bool claiming_ = false;
};
