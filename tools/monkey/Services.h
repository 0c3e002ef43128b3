// The outside services of a run: the stand-ins the app starts embedded, on loopback with their files
// in the run's data folder, started once for the whole run (a server outlives an app's process), the
// backend's clock on the run's fake clock. Each new process of the app gets new clients, with no
// session. After every frame the run waits until no call is out, so each answer reaches the game on
// the next frame and a seed replays the same run; the lobby gets no room service and the wallet link
// no bridge.
#pragma once

#include <filesystem>
#include <string>

#include "services/common/standin_host.h"

namespace monkey {

class Services {
public:
    ~Services();
    // false with the reason when a stand-in does not start.
    bool Start(const std::filesystem::path& dataDir, std::string& error);
    // The app starts again: clients of its own (backend, social sign-in, Web3 backend and the demo's
    // deployment on it), and the games' token moments on the wallet.
    void NewProcess();
    // The runtime of a new process was reset: the lobby and the wallet link get addresses that fail at
    // once.
    void AfterReset();
    // Waits until every call sent has its answer on the main-thread queue; false when one is still out
    // after `seconds`.
    bool Settle(double seconds = 10);
    void Stop();

private:
    services::StandInHost host_;
    std::filesystem::path standinsDir_;
    bool started_ = false;
};

}  // namespace monkey
