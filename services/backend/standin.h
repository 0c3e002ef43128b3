// The backend's stand-in: its REST API on a local port, kept in its own SQLite file.
//   Client calls: LoginWithCustomID, LoginWithFacebook, GetPlayerProfile, GetUserData, UpdateUserData,
//   GetTitleData, GetTime, ExecuteCloudScript (the economy's server functions, services/backend/economy.h;
//   a level set of 1 to 5 asks the Web3 backend, server to server, for the wallet's balance first).
//   Server calls (X-SecretKey): GetUserAccountInfo, AuthenticateSessionTicket, ExecuteCloudScript (for
//   the player it names; the only way to the withdrawal functions).
// Session tickets are random, expire, and are kept only as digests; so are guest credentials. Every
// call acts for the player of its session ticket, and a player reads and writes only their own data;
// the economy keys are written only by the server functions. Title data is seeded at start from a
// JSON file. A server-function call that names a CallId is applied once: a repeat gets the first answer.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/time.h"
#include "services/backend/standin_store.h"
#include "services/backend/wallet_level.h"
#include "services/common/http_standin.h"

namespace backend {

struct StandInConfig {
    std::string host = "127.0.0.1";
    int port = 0;                  // 0: any free port
    std::string databasePath;      // created when missing
    std::string titleDataPath;     // JSON object of texts; empty: no seed
    std::string titleId;           // empty: any title id is accepted
    std::string titleSecret;       // the Server calls need it; empty: they are refused
    int sessionSeconds = 24 * 3600;
    // Facebook sign-in: the Graph API base and the app's id and token, to verify a player's token.
    std::string facebookGraphUrl;
    std::string facebookAppId;
    std::string facebookAppToken;
    // The Web3 backend that a level set asks for the linked wallet's balance.
    Web3Check web3;
    // Title values that the seed leaves empty, filled at start (the Web3 backend's address).
    std::map<std::string, std::string> titleFills;
};

class BackendStandIn : public services::HttpStandIn {
public:
    using ClockFn = std::function<engine::DateTime()>;  // UTC now

    // nullptr with the reason when the database, the title data or the port is not usable.
    static std::unique_ptr<BackendStandIn> Start(const StandInConfig& config, std::string& error);
    ~BackendStandIn() override;

    // The service clock (the system's UTC time by default); tests move it.
    void SetClock(ClockFn clock);
    engine::DateTime Now() const;
    // The records, for operators' tools and tests that seed or inspect them (through store().Run).
    StandInStore& store() { return *store_; }

private:
    BackendStandIn(StandInConfig config, std::unique_ptr<StandInStore> store);
    struct Routes;

    StandInConfig config_;
    std::unique_ptr<StandInStore> store_;
    std::unique_ptr<Routes> routes_;
    uint64_t keptAnswers_ = 0;  // counted under the store's lock
    mutable std::mutex clockMutex_;
    ClockFn clock_;
};

// Made from the settings' "standins.backend" section, for trio-server and the app's embedded start.
std::unique_ptr<services::StandIn> MakeBackendStandIn(const services::StandInContext& context, std::string& error);

}  // namespace backend
