/*
 * Tells whether this client owns an object and carries its components' state to and from JSON. A
 * part is stored and found by its StateKey(), so two observers on one object need different keys.
 */
#include "services/rooms/photon_view.h"

namespace rooms {

REGISTER_COMPONENT(PhotonView);

bool PhotonView::IsMine() const {
    return OwnerActorNr == 0 || OwnerActorNr == PhotonNetwork::Client().localActor();
}

Player PhotonView::Owner() const {
    return {OwnerActorNr == 0 ? PhotonNetwork::Client().localActor() : OwnerActorNr,
            PhotonNetwork::NickNameOf(OwnerActorNr), IsMine()};
}

nlohmann::json PhotonView::CollectState() {
    nlohmann::json state = nlohmann::json::object();
    for (auto& c : gameObject()->components())
        if (auto* observed = dynamic_cast<IPunObservable*>(c.get()); observed && c->enabled())
            state[observed->StateKey()] = observed->WriteState();
    return state;
}

// Disabled components still read here, though CollectState skips them; an absent key skips its
// component.
void PhotonView::ApplyState(const nlohmann::json& state) {
    if (!state.is_object()) return;
    for (auto& c : gameObject()->components())
        if (auto* observed = dynamic_cast<IPunObservable*>(c.get()))
            if (auto it = state.find(observed->StateKey()); it != state.end()) observed->ReadState(*it);
}

}  // namespace rooms
