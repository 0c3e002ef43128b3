/*
 * Lets the player claim a reward token by pressing near it, and hides the object once the wallet
 * owns or has claimed it. Update starts one ownership check when the Web3 client is ready and
 * logged in; after that check has ended and SetCanBeClaimed has run, a press starts a claim. Both
 * requests first ask the client for the current user's wallet address. The flags carry the
 * progress between frames, as answers can come later.
 */
#include "arena3d/demo/AwardableController.h"

#include "arena3d/demo/MainMenuScript.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/input/input.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "engine/world/transform3d.h"
#include "services/common/ethereum.h"
#include "services/web3/client.h"
#include "services/web3/contract_call.h"
#include "services/web3/deployment.h"

REGISTER_COMPONENT(AwardableController);
REGISTER_METHOD(AwardableController, SetCanBeClaimed);

namespace {

using engine::Debug::Log;
using engine::Debug::LogError;

// Accepts "0x" and 64 hex digits, 66 characters for 32 bytes. The search starts at index 2 because
// the x is not in the digit set.
bool IsTransactionHash(const std::string& text) {
    return text.size() == 66 && text.rfind("0x", 0) == 0 &&
           text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
}

}  // namespace

void AwardableController::Bind(engine::Fields& f) {
    f.Field("NftTokenId", NftTokenId);
    f.Field("AwardContractAddress", AwardContractAddress);
}

void AwardableController::Display(glm::vec3 offset) { engine::world::Transform3D(transform()).Translate(offset); }

void AwardableController::SetCanBeClaimed() { canBeClaimed = true; }

void AwardableController::Update() {
    std::shared_ptr<web3::Client> client = web3::Client::Current();
    if (!isInitialized && client && client->IsInitialized() && client->IsLoggedIn()) CheckOwnership();
    if (!isInitialized || !ownershipKnown_ || !canBeClaimed || isOwned || claiming_) return;
    if (engine::Input::GetMouseButtonDown(0) && PressedNearby()) ClaimRewardAsync();
}

void AwardableController::CheckOwnership() {
    // Set before the request goes out, so Update does not start another check on the next frame.
    // It stays set after a failure, so the check is not repeated.
    isInitialized = true;
    std::shared_ptr<web3::Client> client = web3::Client::Current();
    auto failed = [this](const web3::Error& e) {
        LogError("The reward's ownership check failed: " + e.Report());
        // A failed check also counts as finished, with isOwned still false, so claiming becomes
        // possible.
        ownershipKnown_ = true;
    };
    client->CurrentUser(
        this,
        [this, client, failed](const std::optional<web3::User>& user) {
            std::optional<std::string> address = user ? web3::EthAddressOf(*user) : std::nullopt;
            if (!address) return failed({0, 0, "no signed-in wallet"});
            std::string contract = AwardContractAddress.empty() ? web3::Deployment::Current().rewardsContract : AwardContractAddress;
            client->GetNFTsForContract(
                services::eth::Lower(*address), contract, kMumbaiChainId, this,
                [this](const web3::NftPage& page) {
                    ownershipKnown_ = true;
                    for (const web3::NftEntry& nft : page.result)
                        if (nft.token_id == NftTokenId) isOwned = true;
                    if (isOwned) gameObject()->SetActive(false);
                },
                failed);
        },
        failed);
}

bool AwardableController::PressedNearby() const {
    engine::world::Camera* camera = engine::world::Camera::main();
    engine::world::RaycastHit hit;
    // `hit` is read only after a successful raycast.
    if (!camera || !engine::world::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit)) return false;
    glm::vec3 hitAt = engine::world::Transform3D(hit.collider->transform()).position();
    // Measures from the hit object's position, not from the point struck, so pressing another
    // object that stands within kPressReach counts too.
    return glm::distance(hitAt, engine::world::Transform3D(transform()).position()) < kPressReach;
}

void AwardableController::ClaimRewardAsync() {
    std::shared_ptr<web3::Client> client = web3::Client::Current();
    // Repeats part of Update's test, so a call from elsewhere cannot start a second claim while
    // one is open.
    if (isOwned || claiming_ || !client) return;
    // An id that is not a decimal number sends nothing, press after press.
    std::optional<services::eth::Uint256> id = web3::ParseTokenId(NftTokenId);
    if (!id) return;
    // Stays true until an answer or a failure arrives, which keeps further presses from sending
    // the claim again.
    claiming_ = true;
    // The wallet's answer may come after the scene is gone.
    engine::Ref<AwardableController> self(this);
    auto failed = [self](const web3::Error& e) {
        LogError("The reward claim failed: " + e.Report());
        if (self) self->claiming_ = false;
    };
    // The callback's copy of the shared_ptr keeps the client alive for the contract call, even if
    // the current client is replaced in the meantime.
    client->CurrentUser(
        this,
        [self, client, id, failed](const std::optional<web3::User>& user) {
            std::optional<std::string> from = user ? web3::EthAddressOf(*user) : std::nullopt;
            if (!from) return failed({0, 0, "no signed-in wallet"});
            web3::ExecuteContractFunction(
                *client, MainMenuScript::kRewardsInstance, MainMenuScript::kRewardsChain, "claimReward", *from, kClaimGas, 0, {web3::TokenIdArgument(*id)},
                [self](const std::string& answer) {
                    if (self) self->Claimed(answer);
                },
                failed);
        },
        failed);
}

void AwardableController::Claimed(const std::string& answer) {
    // Cleared before the answer is tested, so an answer that is not a hash leaves the reward open
    // to another press.
    claiming_ = false;
    if (!IsTransactionHash(answer)) return LogError("The reward claim's answer is not a transaction hash");
    Log("Reward " + NftTokenId + " claimed");
    // A hash shows that the transaction was sent, not that it was mined; the object is hidden
    // without waiting for that.
    gameObject()->SetActive(false);
}
