// A treasure that stands for one reward token of the reward contract. A chest raises it and makes
// it claimable when it opens.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/world/vector_math.h"

class AwardableController : public engine::Component {
public:
    COMPONENT_TYPE(AwardableController)
    void Bind(engine::Fields& f) override;

    std::string NftTokenId;
    std::string AwardContractAddress;
    bool isOwned = false;
    bool isInitialized = false;
    bool canBeClaimed = false;

    // Moves the treasure by `offset` in its own axes.
    void Display(glm::vec3 offset);
    void SetCanBeClaimed();
};
