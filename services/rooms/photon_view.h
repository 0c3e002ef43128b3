// The network identity of an object made through PhotonNetwork: its view id and owning actor. The
// observed components on the same object (IPunObservable) each write a part of the state the owner
// sends, keyed by StateKey(), and read it back on the other clients.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "services/rooms/photon_network.h"

namespace rooms {

class IPunObservable {
public:
    virtual ~IPunObservable() = default;
    virtual const char* StateKey() const = 0;
    virtual nlohmann::json WriteState() = 0;
    virtual void ReadState(const nlohmann::json& state) = 0;
};

class PhotonView : public engine::Component {
public:
    COMPONENT_TYPE(PhotonView)

    int ViewID = 0;        // 0: not a network object
    int OwnerActorNr = 0;  // 0: made locally, without the network

    // Owned by this client (objects made without the network count as owned).
    bool IsMine() const;
    Player Owner() const;

    nlohmann::json CollectState();
    void ApplyState(const nlohmann::json& state);
};

}  // namespace rooms
