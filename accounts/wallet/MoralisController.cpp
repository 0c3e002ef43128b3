/*
 * Passes the scene's Web3 settings to the shared client, which must exist, with the bound fields
 * already filled in, when Initialize runs.
 */
#include "accounts/wallet/MoralisController.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "services/web3/client.h"

REGISTER_COMPONENT(MoralisController);

void MoralisController::Bind(engine::Fields& f) {
    f.Field("MoralisServerURI", MoralisServerURI);
    f.Field("ApplicationId", ApplicationId);
    f.Field("Name", Name);
    f.Field("Description", Description);
    f.Field("Url", Url);
    f.Field("Icons", Icons);
}

void MoralisController::Initialize(std::function<void(bool)> done) {
    std::shared_ptr<web3::Client> client = web3::Client::Current();
    // `done` still hears false here, so a caller waiting for the answer is not left hanging; an
    // empty `done` is allowed.
    if (!client) {
        engine::Debug::Log("no Web3 service: the wallet link does not connect");
        if (done) done(false);
        return;
    }
    client->Initialize(MoralisServerURI, ApplicationId, this, std::move(done));
}
