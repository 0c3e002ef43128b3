/*
 * Gives the room network one server address, either the configured one or that of a room server
 * this object owns and stops on destruction.
 */
#include "app/rooms_service.h"

#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "services/rooms/photon_network.h"
#include "services/rooms/standin.h"

namespace app {

// Defined here because the header only forward-declares RoomServer, and unique_ptr needs the
// complete type to delete it.
RoomsService::RoomsService() = default;

RoomsService::~RoomsService() {
    if (embedded_) embedded_->Stop();
}

void RoomsService::Start() {
    std::string url = engine::Settings::GetString("rooms_url", "");
    if (!url.empty()) {
        rooms::PhotonNetwork::SetServerUrl(url);
        return;
    }
    embedded_ = std::make_unique<rooms::RoomServer>();
    std::string error;
    if (!embedded_->Start("127.0.0.1", 0, error)) {
        engine::Debug::LogError("the embedded room server cannot start: " + error);
        embedded_.reset();
        return;
    }
    // Port 0 lets the system choose a port, so the address is known only after a successful Start.
    rooms::PhotonNetwork::SetServerUrl(embedded_->Url());
}

}  // namespace app
