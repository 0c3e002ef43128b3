// The client of the social sign-in service (services/social/protocol.h): the app's public record,
// the consent dialog's two calls, graph reads with an access token, and picture downloads.
//
//   social::Client::Current()->Graph("me?fields=first_name", token, this, [](const GraphAnswer& a) {...}, fail);
//
// Every call ends in exactly one of its two actions, on the main thread, on a later frame, unless its
// owner is gone by then. No error text carries the token or the URL it was sent in.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/http_client.h"
#include "services/common/settings.h"
#include "services/social/protocol.h"

namespace social {

struct Endpoints {
    std::string url;  // the graph and dialog host, e.g. "http://127.0.0.1:8704"
    std::string appId = kDefaultAppId;
    std::chrono::milliseconds timeout{10000};
    // "social.appId" and "social.timeoutMs" of the settings; the address as given.
    static Endpoints FromSettings(const services::Settings& settings, std::string url);
};

struct Error {
    long httpStatus = 0;  // 0: the call never reached the service
    int code = 0;         // the Graph error code
    std::string message;
};

struct AppInfo {
    std::string id;
    std::string name;
};
// A consent the service asks the player for: which app, as which user, for which permissions.
struct Consent {
    std::string id;
    std::string appName;
    std::string userId;
    std::string userName;
    std::string firstName;
    std::vector<std::string> scopes;
};
struct AccessToken {
    std::string TokenString;
    std::string UserId;
    std::vector<std::string> Permissions;
    int64_t expiresIn = 0;  // seconds
};
// An answer as the server gave it.
struct Answer {
    long status = 0;
    std::string contentType;
    std::string body;
};

class Client {
public:
    template <class T>
    using Done = std::function<void(const T&)>;
    using Fail = std::function<void(const Error&)>;
    using Owner = engine::net::CallOwner;

    explicit Client(Endpoints endpoints, engine::net::HttpClient* http = nullptr);

    // The client the app's sign-in layer uses; installed by the app (or a test), empty before.
    static std::shared_ptr<Client> Current();
    static void SetCurrent(std::shared_ptr<Client> client);
    const Endpoints& endpoints() const { return endpoints_; }

    void GetApp(Owner owner, Done<AppInfo> done, Fail fail);
    // `state` comes back with the consent and must be given again to confirm it.
    void RequestConsent(const std::vector<std::string>& scopes, const std::string& state, Owner owner,
                        Done<Consent> done, Fail fail);
    void Confirm(const Consent& consent, const std::string& state, Owner owner, Done<AccessToken> done, Fail fail);
    // GET of a graph path with its query ("me?fields=first_name", "/123/picture?type=square"); `done`
    // gets a 200 answer, `fail` a Graph error or a failed call.
    void Graph(const std::string& query, const std::string& token, Owner owner, Done<Answer> done, Fail fail);
    // GET of an http(s) address; `done` gets whatever the server answered.
    void Download(const std::string& url, Owner owner, Done<Answer> done, Fail fail);

private:
    void Get(std::string url, Owner owner, std::function<void(const engine::net::HttpResult&)> answered, Fail fail);

    Endpoints endpoints_;
    engine::net::HttpClient* http_;
};

}  // namespace social
