// The room service for the lobby: the one the settings name ("rooms_url"), or else the room server
// stand-in started embedded on a free loopback port for as long as the app runs.
#pragma once

#include <memory>

namespace rooms {
class RoomServer;
}

namespace app {

class RoomsService {
public:
    RoomsService();
    ~RoomsService();
    // Points the lobby at the service; a stand-in that cannot start is logged and the lobby says so.
    void Start();

private:
    std::unique_ptr<rooms::RoomServer> embedded_;
};

}  // namespace app
