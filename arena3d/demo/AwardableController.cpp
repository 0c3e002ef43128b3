#include "arena3d/demo/AwardableController.h"

#include "engine/data/fields.h"
#include "engine/world/transform3d.h"

REGISTER_COMPONENT(AwardableController);
REGISTER_METHOD(AwardableController, SetCanBeClaimed);

void AwardableController::Bind(engine::Fields& f) {
    f.Field("NftTokenId", NftTokenId);
    f.Field("AwardContractAddress", AwardContractAddress);
}

void AwardableController::Display(glm::vec3 offset) { engine::world::Transform3D(transform()).Translate(offset); }

void AwardableController::SetCanBeClaimed() { canBeClaimed = true; }
