/*
 * Sends JSON calls to the backend service and turns each answer into one typed result or one
 * Error. The public methods build a body and a parse function; Call posts the body, checks the
 * answer and lets parse read it into an action, which runs only when parsing has succeeded. Login
 * stores the session ticket that the other calls send in a header, so a login must succeed before
 * them. Two calls go to the operators' address instead of the client one, with the same session.
 */
#include "services/backend/client.h"


#include "engine/core/main_thread.h"
#include "services/common/secrets.h"

namespace backend {

namespace {

using nlohmann::json;

// Current hands out a shared pointer, so a caller holding one keeps that client alive when
// SetCurrent installs another.
services::Slot<Client> installed;

// For calls that got no answer. A timeout has its own name; all other transport errors read
// "ConnectionError", with the exact one in the message.
Error Unsent(const engine::net::HttpResult& r) {
    Error e;
    e.error = r.error == engine::net::HttpError::Timeout ? "Timeout" : "ConnectionError";
    e.errorMessage = engine::net::HttpErrorName(r.error);
    return e;
}

// Serves both a 200 answer of the wrong shape and a refusal without a JSON object; httpStatus
// tells the two apart.
Error Malformed(long status) {
    Error e;
    e.httpStatus = status;
    e.error = "MalformedAnswer";
    e.errorMessage = "the service's answer is not in the expected form";
    return e;
}

// The error envelope of a refused call; a malformed one still yields an error.
Error Refusal(long status, const json& body) {
    if (!body.is_object()) return Malformed(status);
    Error e;
    e.httpStatus = status;
    e.status = body.value("status", std::string());
    e.error = body.value("error", std::string("ServiceError"));
    e.errorCode = body.contains("errorCode") && body["errorCode"].is_number_integer() ? body["errorCode"].get<int>() : 0;
    e.errorMessage = body.value("errorMessage", std::string());
    return e;
}

// For required fields: a missing or non-text one raises a json exception, which Call reports as
// MalformedAnswer. Optional fields are read with value() and a default instead.
std::string TextOf(const json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_string()) throw json::type_error::create(302, std::string(name) + " is not a text", nullptr);
    return it->get<std::string>();
}

// Packs an action with its parsed value for Call to run later. The value is held by the closure,
// because the JSON it came from belongs to the answer; an empty action is allowed.
template <class F, class T>
std::function<void()> Deliver(const F& action, T value) {
    return [action, value = std::move(value)] {
        if (action) action(value);
    };
}

// An empty list is sent as null rather than [], which asks for every key instead of none.
json KeysOrAll(const std::vector<std::string>& keys) { return keys.empty() ? json() : json(keys); }

}  // namespace

// The addresses come from the caller; only the title id and the timeout, with bounds of 100 and
// 600000 ms, are read from the settings.
Endpoints Endpoints::FromSettings(const services::Settings& settings, std::string url, std::string operatorsUrl) {
    Endpoints e;
    e.url = std::move(url);
    e.operatorsUrl = std::move(operatorsUrl);
    settings.Read("backend", "titleId", e.titleId);
    settings.Read("backend", "timeoutMs", e.timeout, 100, 600000);
    return e;
}

Client::Client(Endpoints endpoints, engine::net::HttpClient* http)
    : endpoints_(std::move(endpoints)), http_(http ? http : &engine::net::HttpClient::Shared()) {}

std::shared_ptr<Client> Client::Current() { return installed.Get(); }

void Client::SetCurrent(std::shared_ptr<Client> client) { installed.Set(std::move(client)); }

// Drops the local session without telling the service. Calls that need a session then fail with
// NotAuthenticated until the next login.
void Client::Logout() {
    ticket_.clear();
    playFabId_.clear();
}

// The one path for all requests. parse gets the "data" object and returns the action to run; it
// reports a bad shape by throwing a json exception and must not call the caller's actions itself.
void Client::Call(const std::string& url, bool withSession, const json& body, Owner owner, Parse parse, Fail fail) {
    if (withSession && ticket_.empty()) {
        Error e;
        e.error = "NotAuthenticated";
        e.errorMessage = "not signed in";
        // Still answered on a later frame, like every other outcome.
        engine::MainThread::Post([owner, fail, e] {
            // The owner can be gone by the time the posted call runs, and then no action is
            // called.
            if (owner.alive() && fail) fail(e);
        });
        return;
    }
    engine::net::HttpRequest request;
    request.url = url;
    request.body = body.dump();
    request.timeout = endpoints_.timeout;
    request.headers = {{"Content-Type", "application/json"}};
    // The ticket is taken when the request is built, so a later Logout does not change a request
    // already on its way.
    if (withSession) request.headers.emplace_back(kSessionHeader, ticket_);
    http_->Send(std::move(request), owner, [parse = std::move(parse), fail = std::move(fail)](const engine::net::HttpResult& r) {
        auto failWith = [&](const Error& e) {
            if (fail) fail(e);
        };
        if (!r.answered()) return failWith(Unsent(r));
        // With exceptions turned off, an unreadable body becomes a discarded value. It is not an
        // object, so either check below turns it into MalformedAnswer.
        json answer = json::parse(r.body, nullptr, false);
        if (r.status != 200) return failWith(Refusal(r.status, answer));
        if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_object()) return failWith(Malformed(r.status));
        // The answer is read in full before any action runs, so an action that throws is never
        // followed by the failure action as well.
        std::function<void()> deliver;
        // Catches what parse raises for a missing field or a wrong type; other exceptions pass
        // through.
        try {
            deliver = parse(answer["data"]);
        } catch (const json::exception&) {
            return failWith(Malformed(r.status));
        }
        deliver();
    });
}

// For calls that need a session: "GetTime" goes to the base address plus "/Client/GetTime".
void Client::ClientCall(const char* call, const json& body, Owner owner, Parse parse, Fail fail) {
    Call(endpoints_.url + "/Client/" + call, true, body, std::move(owner), std::move(parse), std::move(fail));
}

// Shared by both kinds of login. It adds the title id and calls without a session, since the
// ticket is only known from the answer.
void Client::Login(const char* call, json body, Owner owner, Done<LoginResult> done, Fail fail) {
    body["TitleId"] = endpoints_.titleId;
    // Weak, so a pending login neither keeps the client alive nor writes to a destroyed one. The
    // client must be owned by a shared_ptr, or the lock fails and the ticket is not stored.
    std::weak_ptr<Client> self = weak_from_this();
    Call(endpoints_.url + "/Client/" + call, false, body, std::move(owner),
         [self, done = std::move(done)](const json& data) {
             LoginResult result{TextOf(data, "PlayFabId"), data.value("NewlyCreated", false)};
             // Read before anything is stored: an answer without a ticket fails and leaves the
             // earlier session unchanged.
             std::string ticket = TextOf(data, "SessionTicket");
             return [self, done, result, ticket] {
                 if (auto client = self.lock()) {
                     // Stored before done runs, so that action can already make calls that need
                     // the session.
                     client->ticket_ = ticket;
                     client->playFabId_ = result.PlayFabId;
                 }
                 if (done) done(result);
             };
         },
         std::move(fail));
}

void Client::LoginWithCustomID(const std::string& customId, bool createAccount, Owner owner, Done<LoginResult> done,
                               Fail fail) {
    Login("LoginWithCustomID", {{"CustomId", customId}, {"CreateAccount", createAccount}}, std::move(owner),
          std::move(done), std::move(fail));
}

void Client::LoginWithFacebook(const std::string& accessToken, bool createAccount, Owner owner, Done<LoginResult> done,
                               Fail fail) {
    Login("LoginWithFacebook", {{"AccessToken", accessToken}, {"CreateAccount", createAccount}}, std::move(owner),
          std::move(done), std::move(fail));
}

void Client::GetPlayerProfile(const std::string& playFabId, Owner owner, Done<PlayerProfile> done, Fail fail) {
    json body = json::object();
    // Left out when empty; the service then answers for the signed-in player.
    if (!playFabId.empty()) body["PlayFabId"] = playFabId;
    ClientCall("GetPlayerProfile", body, std::move(owner),
               [done = std::move(done)](const json& data) {
                   const json& p = data.at("PlayerProfile");
                   // PlayerId is required and DisplayName may be missing. The whole object is
                   // passed along too, so a caller can reach fields not read here.
                   PlayerProfile profile{TextOf(p, "PlayerId"), p.value("DisplayName", std::string()), p};
                   return Deliver(done, profile);
               },
               std::move(fail));
}

void Client::GetUserData(const std::string& playFabId, const std::vector<std::string>& keys, Owner owner,
                         Done<UserDataResult> done, Fail fail) {
    json body = {{"Keys", KeysOrAll(keys)}};
    if (!playFabId.empty()) body["PlayFabId"] = playFabId;
    ClientCall("GetUserData", body, std::move(owner),
               [done = std::move(done)](const json& data) {
                   UserDataResult result;
                   // One record without a text "Value" fails the whole answer, so a caller never
                   // gets a partial set. The date and the permission may be missing.
                   for (const auto& [key, record] : data.at("Data").items())
                       result.Data[key] = {TextOf(record, "Value"), record.value("LastUpdated", std::string()),
                                           record.value("Permission", std::string())};
                   result.DataVersion = data.value("DataVersion", int64_t(0));
                   return Deliver(done, result);
               },
               std::move(fail));
}

void Client::UpdateUserData(const std::map<std::string, std::string>& data, const std::string& permission, Owner owner,
                            Done<int64_t> done, Fail fail) {
    // The map becomes a JSON object: level = "3" is sent as {"Data":{"level":"3"}}.
    json body = {{"Data", data}};
    if (!permission.empty()) body["Permission"] = permission;
    ClientCall("UpdateUserData", body, std::move(owner),
               [done = std::move(done)](const json& answer) {
                   // A missing version is delivered as 0, not treated as a failure.
                   return Deliver(done, answer.value("DataVersion", int64_t(0)));
               },
               std::move(fail));
}

void Client::GetTitleData(const std::vector<std::string>& keys, Owner owner, Done<std::map<std::string, std::string>> done,
                          Fail fail) {
    ClientCall("GetTitleData", {{"Keys", KeysOrAll(keys)}}, std::move(owner),
               [done = std::move(done)](const json& data) {
                   std::map<std::string, std::string> out;
                   // A value that is not text throws here and fails the call as a whole.
                   for (const auto& [key, value] : data.at("Data").items()) out[key] = value.get<std::string>();
                   return Deliver(done, out);
               },
               std::move(fail));
}

void Client::GetTime(Owner owner, Done<engine::DateTime> done, Fail fail) {
    ClientCall("GetTime", json::object(), std::move(owner),
               [done = std::move(done)](const json& data) {
                   engine::DateTime time;
                   // Raised as a json exception so that Call reports an unreadable time like any
                   // other malformed answer.
                   if (!ParseIsoTime(TextOf(data, "Time"), time)) throw json::other_error::create(501, "bad time", nullptr);
                   return Deliver(done, time);
               },
               std::move(fail));
}

void Client::ExecuteCloudScript(const std::string& functionName, const json& parameter, Owner owner, Done<json> done,
                                Fail fail) {
    // CallId is new for each call, even when the function and parameter are the same.
    json body = {{"FunctionName", functionName},
                 {"FunctionParameter", parameter},
                 {"GeneratePlayStreamEvent", false},
                 {"CallId", services::RandomHex(16)}};
    // Copied before the call below, which moves fail away while the parse function needs it too;
    // the order in which arguments are evaluated is not fixed.
    Fail onFail = fail;
    ClientCall("ExecuteCloudScript", body, std::move(owner),
               [done = std::move(done), onFail](const json& data) {
                   // A script's own error arrives inside a 200 answer, so it is found in the data
                   // and delivered through the failure action.
                   if (data.contains("Error") && data["Error"].is_object()) {
                       Error e;
                       e.httpStatus = 200;
                       e.error = data["Error"].value("Error", std::string("CloudScriptError"));
                       e.errorMessage = data["Error"].value("Message", std::string());
                       return Deliver(onFail, e);
                   }
                   // A script that returns nothing delivers a null JSON value.
                   return Deliver(done, data.contains("FunctionResult") ? data["FunctionResult"] : json());
               },
               std::move(fail));
}

void Client::GetUserAccountInfo(const std::string& playFabId, Owner owner, Done<AccountInfo> done, Fail fail) {
    json body = json::object();
    if (!playFabId.empty()) body["PlayFabId"] = playFabId;
    // Uses the operators' address without the "/Client/" part, but still needs a session.
    Call(endpoints_.operatorsUrl + "/GetUserAccountInfo", true, body, std::move(owner),
         [done = std::move(done)](const json& data) {
             const json& info = data.at("UserInfo");
             AccountInfo result{TextOf(info, "PlayFabId"), info.value("Created", std::string()), info};
             return Deliver(done, result);
         },
         std::move(fail));
}

void Client::RequestWithdrawal(const std::string& amountText, const std::string& contractId, const std::string& requestId,
                               Owner owner, Done<std::string> done, Fail fail) {
    // The request id comes from the caller, unlike the CallId above, so a repeated request can
    // carry the same one.
    json body = {{"AmountText", amountText}, {"ContractID", contractId}, {"RequestId", requestId}};
    Call(endpoints_.operatorsUrl + "/Withdraw", true, body, std::move(owner),
         [done = std::move(done)](const json& data) {
             // Success needs an explicit true: a missing or false "Sent" throws, and the failure
             // action gets MalformedAnswer with status 200.
             if (!data.value("Sent", false)) throw json::other_error::create(501, "not sent", nullptr);
             return Deliver(done, TextOf(data, "VADAZAZO"));
         },
         std::move(fail));
}

}  // namespace backend
