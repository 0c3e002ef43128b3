// The client of the backend's REST API: `POST {url}/Client/{Call}` with JSON bodies, the session
// ticket header after a sign-in, and the {code, status, data} / error envelopes. The account
// information comes from the operators' trusted server, which holds the title's secret.
//
//   backend::Client::Current()->GetTime(this, [](const engine::DateTime& t) {...}, [](const backend::Error& e) {...});
//
// Every call ends in exactly one of its two actions, on the main thread, on a later frame, unless its
// owner is gone by then. The session ticket stays inside the client: no result or error carries it.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/net/http_client.h"
#include "services/backend/protocol.h"
#include "services/common/settings.h"

namespace backend {

struct Endpoints {
    std::string url;           // the backend, e.g. "http://127.0.0.1:8701"
    std::string operatorsUrl;  // the operators' trusted server
    std::string titleId = kDefaultTitleId;
    std::chrono::milliseconds timeout{10000};

    // "backend.titleId" and "backend.timeoutMs" of the settings; the two addresses as given.
    static Endpoints FromSettings(const services::Settings& settings, std::string url, std::string operatorsUrl);
};

struct LoginResult {
    std::string PlayFabId;
    bool NewlyCreated = false;
};
struct UserDataRecord {
    std::string Value;
    std::string LastUpdated;
    std::string Permission;
};
struct UserDataResult {
    std::map<std::string, UserDataRecord> Data;
    int64_t DataVersion = 0;
};
struct PlayerProfile {
    std::string PlayerId;
    std::string DisplayName;
    nlohmann::json raw;
};
struct AccountInfo {
    std::string PlayFabId;
    std::string Created;
    nlohmann::json UserInfo;
};

class Client : public std::enable_shared_from_this<Client> {
public:
    template <class T>
    using Done = std::function<void(const T&)>;
    using Fail = std::function<void(const Error&)>;
    using Owner = engine::net::CallOwner;

    explicit Client(Endpoints endpoints, engine::net::HttpClient* http = nullptr);

    // The client the game's components use; installed by the app (or a test), empty before.
    static std::shared_ptr<Client> Current();
    static void SetCurrent(std::shared_ptr<Client> client);

    const Endpoints& endpoints() const { return endpoints_; }
    bool LoggedIn() const { return !ticket_.empty(); }
    const std::string& PlayFabId() const { return playFabId_; }
    // Forgets the session.
    void Logout();

    void LoginWithCustomID(const std::string& customId, bool createAccount, Owner owner, Done<LoginResult> done, Fail fail);
    void LoginWithFacebook(const std::string& accessToken, bool createAccount, Owner owner, Done<LoginResult> done,
                           Fail fail);
    void GetPlayerProfile(const std::string& playFabId, Owner owner, Done<PlayerProfile> done, Fail fail);
    // `playFabId` empty: the signed-in player. `keys` empty: every key.
    void GetUserData(const std::string& playFabId, const std::vector<std::string>& keys, Owner owner,
                     Done<UserDataResult> done, Fail fail);
    // `permission` empty: none named (the service default).
    void UpdateUserData(const std::map<std::string, std::string>& data, const std::string& permission, Owner owner,
                        Done<int64_t> done, Fail fail);
    void GetTitleData(const std::vector<std::string>& keys, Owner owner, Done<std::map<std::string, std::string>> done,
                      Fail fail);
    void GetTime(Owner owner, Done<engine::DateTime> done, Fail fail);
    // Runs a server function as the signed-in player; `done` gets its FunctionResult. A function that
    // reports an error ends in `fail`. Each call is applied at most once, even if the transport repeats it.
    void ExecuteCloudScript(const std::string& functionName, const nlohmann::json& parameter, Owner owner,
                            Done<nlohmann::json> done, Fail fail);
    // From the operators' trusted server, for the signed-in player.
    void GetUserAccountInfo(const std::string& playFabId, Owner owner, Done<AccountInfo> done, Fail fail);
    // A withdraw request to the operators' trusted server (services/mail/withdraw.h): the amount as
    // typed, the linked wallet address ("" for none) and the request's id; `done` gets the balance
    // left. A request id is answered once, however often it is sent.
    void RequestWithdrawal(const std::string& amountText, const std::string& contractId, const std::string& requestId,
                           Owner owner, Done<std::string> done, Fail fail);

private:
    // Reads an answer's data (throwing on a malformed one) into the action to run.
    using Parse = std::function<std::function<void()>(const nlohmann::json& data)>;
    void Call(const std::string& url, bool withSession, const nlohmann::json& body, Owner owner, Parse parse, Fail fail);
    void ClientCall(const char* call, const nlohmann::json& body, Owner owner, Parse parse, Fail fail);
    void Login(const char* call, nlohmann::json body, Owner owner, Done<LoginResult> done, Fail fail);

    Endpoints endpoints_;
    engine::net::HttpClient* http_;
    std::string ticket_;
    std::string playFabId_;
};

}  // namespace backend
