/*
 * Answers the backend's calls over HTTP from its own store: sign-in, player data, title data,
 * server functions and account lookups. A request passes through a wrapper that checks the session
 * ticket or the title secret where one is needed, parses the body and runs the handler. Handlers
 * return plain JSON or throw to refuse, and one place turns either into the answer envelope. The
 * store is touched only inside its Run transactions, and questions to other services are asked
 * outside them. Start opens and seeds the store, then registers the routes, and listens last.
 */
#include "services/backend/standin.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>

#include "services/backend/economy.h"
#include "services/backend/protocol.h"
#include "services/common/secrets.h"

namespace backend {

namespace {

using nlohmann::json;

// A refused request: answered with the error envelope.
struct Failure {
    // Sent twice: as the status of the HTTP response and again inside the envelope's body.
    long httpStatus;
    std::string error;
    int errorCode;
    std::string message;
};

// Builds the refusal without throwing it; callers write "throw BadParams(...)", which lets the
// compiler see that the path ends there.
Failure BadParams(std::string message) { return {400, "InvalidParams", 1000, std::move(message)}; }

constexpr size_t kMaxKeyLength = 128;
// 65536, counted in bytes and not in characters, as the key limit is too.
constexpr size_t kMaxValueLength = 64 * 1024;
constexpr size_t kMaxKeysPerWrite = 10;
// One hour, 3,600,000 ms. A CallId repeated after its answer has been dropped runs its function
// again.
constexpr int64_t kKeepAnswersMs = 3600 * 1000;

// Parsing runs with exceptions off, so broken text comes back as a discarded value and gets its
// own message. An empty body is not JSON either, so even a call without parameters has to send
// "{}".
json ParseBody(const httplib::Request& req) {
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded()) throw BadParams("the body is not JSON");
    if (!body.is_object()) throw BadParams("the body must be a JSON object");
    return body;
}

// An optional text member; absent reads as "".
std::string Text(const json& body, const char* name, size_t maxLength = 512) {
    auto it = body.find(name);
    if (it == body.end() || it->is_null()) return {};
    if (!it->is_string()) throw BadParams(std::string(name) + " must be a text");
    std::string text = it->get<std::string>();
    if (text.size() > maxLength) throw BadParams(std::string(name) + " is too long");
    return text;
}

// Absent and null both read as false; the text "true" or the number 1 is refused, not converted.
bool Flag(const json& body, const char* name) {
    auto it = body.find(name);
    if (it == body.end() || it->is_null()) return false;
    if (!it->is_boolean()) throw BadParams(std::string(name) + " must be true or false");
    return it->get<bool>();
}

// Optional list of texts; nullopt when absent (meaning all).
std::optional<std::vector<std::string>> Keys(const json& body, const char* name) {
    // An empty list is not the same as an absent one: it comes back as a list with no entries, and
    // Wanted then matches no key.
    auto it = body.find(name);
    if (it == body.end() || it->is_null()) return std::nullopt;
    if (!it->is_array()) throw BadParams(std::string(name) + " must be a list of texts");
    std::vector<std::string> keys;
    for (const json& k : *it) {
        if (!k.is_string() || k.get<std::string>().size() > kMaxKeyLength)
            throw BadParams(std::string(name) + " must be a list of texts");
        keys.push_back(k.get<std::string>());
    }
    return keys;
}

bool Wanted(const std::optional<std::vector<std::string>>& keys, const std::string& key) {
    return !keys || std::find(keys->begin(), keys->end(), key) != keys->end();
}

// The letters are raised to upper case once, here. Ids are compared exactly elsewhere, so a
// lower-case spelling of an id does not name the same player.
std::string NewPlayerId() {
    std::string id = services::RandomHex(8);
    // toupper is undefined for negative values, hence the step through unsigned char.
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

}  // namespace

// The registered handlers capture a pointer to this object, so it must stay at one address for as
// long as the server can take requests.
struct BackendStandIn::Routes {
    BackendStandIn& self;

    int64_t NowMs() const { return self.Now().UnixMilliseconds(); }

    // Runs a handler: parses nothing itself, turns every refusal into the error envelope.
    void Handle(httplib::Response& res, const std::function<json()>& body) const {
        // The handler runs before the response is touched, so a throw leaves nothing half written
        // for the catch blocks to undo.
        try {
            res.set_content(OkBody(body()), "application/json");
            res.status = 200;
        } catch (const Failure& f) {
            res.status = static_cast<int>(f.httpStatus);
            res.set_content(ErrorBody(f.httpStatus, f.error, f.errorCode, f.message), "application/json");
        } catch (const json::exception&) {
            // Reached when a JSON value is read as a type it does not have, a case the explicit
            // checks in a handler did not cover.
            res.status = 400;
            res.set_content(ErrorBody(400, "InvalidParams", 1000, "the body has a value of the wrong type"),
                            "application/json");
        }
    }

    // For calls that need no ticket. The handler is captured by value because it outlives this
    // registration call.
    void Client(const char* call, std::function<json(const json& body)> handler) const {
        self.server().Post(std::string("/Client/") + call, [this, handler](const httplib::Request& req, httplib::Response& res) {
            Handle(res, [&] { return handler(ParseBody(req)); });
        });
    }
    // A call made for the player of the session ticket.
    void Session(const char* call, std::function<json(const std::string& player, const json& body)> handler) const {
        // The ticket is resolved before the body is parsed, so an expired session gets its 401
        // even when the body is malformed as well.
        self.server().Post(std::string("/Client/") + call, [this, handler](const httplib::Request& req, httplib::Response& res) {
            Handle(res, [&] {
                std::string player = PlayerOf(req.get_header_value(kSessionHeader));
                return handler(player, ParseBody(req));
            });
        });
    }
    // An empty configured secret refuses every call made through here. Without that test a request
    // lacking the header, which reads as "", would be compared with an equally empty secret.
    void Server(const char* call, std::function<json(const json& body)> handler) const {
        self.server().Post(std::string("/Server/") + call, [this, handler](const httplib::Request& req, httplib::Response& res) {
            Handle(res, [&] {
                const std::string& secret = self.config_.titleSecret;
                if (secret.empty() || !services::SameSecret(req.get_header_value(kSecretHeader), secret))
                    throw Failure{401, "NotAuthorized", 1089, "the title secret is missing or wrong"};
                return handler(ParseBody(req));
            });
        });
    }

    // Sessions are stored under the hash of their ticket, so the ticket is hashed the same way
    // before the lookup. Expiry is judged against NowMs, which follows a clock set through
    // SetClock.
    std::string PlayerOf(const std::string& ticket) const {
        if (ticket.empty()) throw Failure{401, "NotAuthenticated", 1074, "no session ticket"};
        std::optional<std::string> player =
            self.store_->Run([&] { return self.store_->SessionPlayer(services::Sha256Hex(ticket), NowMs()); });
        if (!player) throw Failure{401, "NotAuthenticated", 1074, "the session ticket is unknown or has expired"};
        return *player;
    }

    // Only the player's own id may be named.
    static void OwnOnly(const std::string& player, const json& body) {
        // Naming nobody is allowed and means the session's own player.
        std::string named = Text(body, "PlayFabId");
        if (!named.empty() && named != player)
            throw Failure{403, "NotAuthorized", 1089, "a player may only read their own records"};
    }

    // With no title configured, any TitleId passes. Once one is configured, a missing TitleId
    // reads as "" and is refused like a wrong one.
    void CheckTitle(const json& body) const {
        std::string title = Text(body, "TitleId");
        if (!self.config_.titleId.empty() && title != self.config_.titleId)
            throw Failure{400, "InvalidTitleId", 1004, "unknown title"};
    }

    // Finds or (when asked) makes the player of a credential and opens a session.
    json Login(const char* kind, const std::string& credential, bool create) const {
        // Only hashes of the credential and the ticket reach the store; the plain ticket exists
        // just in the answer to this login.
        std::string digest = services::Sha256Hex(credential);
        std::string ticket = services::RandomHex(32);
        int64_t now = NowMs();
        // Lookup, creation and the new session share one transaction, so a failure part way cannot
        // leave a player without a login or a login without its player. The refusal for an unknown
        // account is thrown from inside and undoes the whole step.
        auto [player, created] = self.store_->Run([&]() -> std::pair<std::string, bool> {
            self.store_->DropExpiredSessions(now);
            std::optional<std::string> found = self.store_->LoginPlayer(kind, digest);
            bool fresh = false;
            if (!found) {
                if (!create) throw Failure{400, "AccountNotFound", 1001, "no account for these credentials"};
                found = NewPlayerId();
                self.store_->AddPlayer(*found, now);
                self.store_->AddLogin(kind, digest, *found);
                fresh = true;
            }
            // Widened before multiplying: 30 days are 2,592,000 seconds, and 2,592,000,000 ms no
            // longer fits a signed 32-bit integer.
            self.store_->AddSession(services::Sha256Hex(ticket), *found, now + int64_t(self.config_.sessionSeconds) * 1000);
            return {*found, fresh};
        });
        return {{"SessionTicket", ticket},
                {"PlayFabId", player},
                {"NewlyCreated", created},
                {"EntityToken", json::object()},
                {"SettingsForUser", {{"NeedsAttribution", false}}}};
    }

    json AccountInfo(const std::string& player) const {
        auto [created, logins] = self.store_->Run([&] {
            return std::make_pair(self.store_->PlayerCreated(player), self.store_->PlayerLogins(player));
        });
        // The creation time doubles as the test of existence: without it there is no such player.
        if (!created) throw Failure{400, "AccountNotFound", 1001, "no such player"};
        std::string createdText = IsoTime(engine::DateTime::FromUnixMilliseconds(*created));
        json info = {{"PlayFabId", player},
                     {"Created", createdText},
                     {"TitleInfo", {{"Created", createdText}, {"isBanned", false}}}};
        // The credentials themselves are never answered.
        if (logins.count("custom")) info["CustomIdInfo"] = json::object();
        if (logins.count("facebook")) info["FacebookInfo"] = json::object();
        return {{"UserInfo", info}};
    }

    // A server function for `player`; a call that names a CallId is applied once.
    json RunFunction(const std::string& player, const json& body, Caller caller) const {
        // Works in three steps: read and check the call, gather facts from outside the store, then
        // run the function and keep its answer in one transaction.
        std::string name = Text(body, "FunctionName", 128);
        if (name.empty()) throw BadParams("FunctionName is required");
        std::string callId = Text(body, "CallId", 64);
        // The operators' calls are kept apart, so a player's call id can never stand in for one of theirs.
        if (callId.find(':') != std::string::npos) throw BadParams("CallId must not contain ':'");
        if (caller == Caller::Operators && !callId.empty()) callId = "operators:" + callId;
        // A call without parameters passes a null value on, so code reading them has to test for
        // an object first, as the wallet step below does.
        json parameters = body.contains("FunctionParameter") ? body["FunctionParameter"] : json();
        engine::DateTime now = self.Now();
        // Asked before the transaction, which must not wait on another service.
        ServerFacts facts;
        if (NeedsWalletLevel(name, parameters)) {
            // A missing or non-text web3Session becomes "" and is handed on to the wallet check,
            // not refused here.
            std::string session = parameters.is_object() && parameters.contains("web3Session") && parameters["web3Session"].is_string()
                                      ? parameters["web3Session"].get<std::string>()
                                      : std::string();
            // A short transaction of its own, finished before the wallet check starts.
            std::map<std::string, std::string> title = self.store_->Run([&] { return self.store_->TitleData(); });
            std::string contract = title.count("Contract ID") ? title["Contract ID"] : std::string();
            // Also runs for a repeated CallId, since the kept answer is looked for only later,
            // inside the transaction.
            facts.walletLevel = CheckWalletLevel(self.config_.web3, session, contract, facts.walletProblem);
        }
        // A refusal rolls the transaction back, so nothing of a refused call is kept.
        struct Rollback {
            // Carries the finished answer out of Run as an exception, because returning normally
            // would commit.
            json answer;
        };
        try {
            // The lookup goes by player and CallId alone, not by function name, so each new call
            // needs a fresh CallId: a reused one gets the first call's answer back and runs
            // nothing.
            return self.store_->Run([&] {
                if (!callId.empty())
                    if (std::optional<std::string> earlier = self.store_->CallAnswer(player, callId)) return json::parse(*earlier);
                FunctionOutcome outcome = RunServerFunction(*self.store_, player, name, parameters, now, caller, facts);
                json answer = {{"FunctionName", name}, {"Revision", 1}, {"Logs", json::array()}};
                // Only a set errorName undoes the call. Such an answer is not kept, so a retry
                // with the same CallId runs the function anew; any other outcome is kept and
                // replayed.
                if (!outcome.errorName.empty()) {
                    answer["Error"] = {{"Error", outcome.errorName}, {"Message", outcome.errorMessage}};
                    throw Rollback{answer};
                }
                answer["FunctionResult"] = outcome.result;
                if (!callId.empty()) {
                    // Written in the same transaction as the function's changes, so both are
                    // stored or neither is. Otherwise a retry could apply a change twice, or be
                    // told of one that was lost.
                    self.store_->PutCallAnswer(player, callId, answer.dump(), now.UnixMilliseconds());
                    // Old answers are swept at every 1024th kept one (1024, 2048, ...) to spare
                    // the other calls the extra work.
                    if (++self.keptAnswers_ % 1024 == 0) self.store_->DropCallAnswersBefore(now.UnixMilliseconds() - kKeepAnswersMs);
                }
                return answer;
            });
        } catch (const Rollback& r) {
            // Returned like a success, so the caller sees HTTP status 200 and has to look for
            // "Error" inside the answer.
            return r.answer;
        }
    }

    std::string VerifyFacebookToken(const std::string& token) const;

    void Add() const;
};

// Asks the Graph service about the token and returns the user id it belongs to. That id, not the
// token, becomes the login credential, so a later token of the same user finds the same player.
std::string BackendStandIn::Routes::VerifyFacebookToken(const std::string& token) const {
    const StandInConfig& c = self.config_;
    if (c.facebookGraphUrl.empty())
        throw Failure{400, "FacebookAPIError", 1143, "Facebook sign-in is not set up on this server"};
    httplib::Client graph(c.facebookGraphUrl);
    // At most 5 seconds to connect and 5 for each read, since the player's login request waits
    // meanwhile.
    graph.set_connection_timeout(5);
    graph.set_read_timeout(5);
    httplib::Params query = {{"input_token", token}, {"access_token", c.facebookAppToken}};
    auto answer = graph.Get("/debug_token", query, httplib::Headers{});
    if (!answer || answer->status != 200) throw Failure{400, "FacebookAPIError", 1143, "the token could not be verified"};
    json reply = json::parse(answer->body, nullptr, false);
    // Points into reply, which must therefore outlive every use of data.
    const json* data = reply.is_object() && reply.contains("data") ? &reply["data"] : nullptr;
    // The app_id test rejects a valid token that was issued to another app. A field of the wrong
    // type, such as a text for is_valid, makes value() throw, and Handle answers that with its
    // general 400.
    if (!data || !data->is_object() || data->value("is_valid", false) != true ||
        data->value("app_id", std::string()) != c.facebookAppId || !data->contains("user_id") ||
        !(*data)["user_id"].is_string() || (*data)["user_id"].get<std::string>().empty())
        throw Failure{400, "FacebookAPIError", 1143, "the token is not valid for this app"};
    return (*data)["user_id"].get<std::string>();
}

void BackendStandIn::Routes::Add() const {
    Client("LoginWithCustomID", [this](const json& body) {
        CheckTitle(body);
        std::string id = Text(body, "CustomId", 100);
        if (id.empty()) throw BadParams("CustomId is required");
        return Login("custom", id, Flag(body, "CreateAccount"));
    });
    Client("LoginWithFacebook", [this](const json& body) {
        CheckTitle(body);
        std::string token = Text(body, "AccessToken", 4096);
        if (token.empty()) throw BadParams("AccessToken is required");
        // The token is verified before Login opens its transaction, so a slow Graph answer does
        // not hold the store.
        return Login("facebook", VerifyFacebookToken(token), Flag(body, "CreateAccount"));
    });
    // Ignores the content of the body, though the wrapper still demands a JSON object.
    Client("GetTime", [this](const json&) { return json{{"Time", IsoTime(self.Now())}}; });
    Session("GetPlayerProfile", [this](const std::string& player, const json& body) {
        OwnOnly(player, body);
        return json{{"PlayerProfile", {{"PlayerId", player}, {"PublisherId", self.config_.titleId}, {"TitleId", self.config_.titleId}}}};
    });
    Session("GetUserData", [this](const std::string& player, const json& body) {
        OwnOnly(player, body);
        auto keys = Keys(body, "Keys");
        // Read in one transaction so that the version belongs to exactly this data; a write
        // between two separate reads would make them disagree.
        auto [data, version] = self.store_->Run(
            [&] { return std::make_pair(self.store_->UserData(player), self.store_->DataVersion(player)); });
        json out = json::object();
        for (const auto& [key, v] : data)
            if (Wanted(keys, key))
                out[key] = {{"Value", v.value},
                            {"LastUpdated", IsoTime(engine::DateTime::FromUnixMilliseconds(v.updatedMs))},
                            {"Permission", v.permission}};
        return json{{"Data", out}, {"DataVersion", version}};
    });
    Session("UpdateUserData", [this](const std::string& player, const json& body) {
        // Everything is checked before the store is touched, so one bad key or value refuses the
        // whole update.
        auto data = body.find("Data");
        if (data != body.end() && !data->is_null() && !data->is_object()) throw BadParams("Data must be an object of texts");
        auto remove = Keys(body, "KeysToRemove").value_or(std::vector<std::string>{});
        std::string permission = Text(body, "Permission");
        // One permission covers all keys written by this call. Leaving it out makes them Private,
        // including a key that was Public before.
        if (permission.empty()) permission = "Private";
        if (permission != "Public" && permission != "Private") throw BadParams("Permission must be Public or Private");
        std::vector<std::pair<std::string, std::string>> writes;
        if (data != body.end() && data->is_object())
            for (const auto& [key, value] : data->items()) {
                if (!value.is_string()) throw BadParams("Data must be an object of texts");
                writes.emplace_back(key, value.get<std::string>());
            }
        // Writes and removals count together: 6 of one and 5 of the other make 11 and are refused.
        if (writes.size() + remove.size() > kMaxKeysPerWrite) throw BadParams("at most 10 keys per call");
        // Applied to removals as well as writes, because deleting a server key would change the
        // economy as surely as overwriting it.
        auto check = [](const std::string& key) {
            if (key.empty() || key.size() > kMaxKeyLength) throw BadParams("a key must have 1 to 128 characters");
            if (IsServerKey(key)) throw Failure{403, "NotAuthorized", 1089, "the key " + key + " is kept by the server"};
        };
        for (const auto& [key, value] : writes) {
            check(key);
            if (value.size() > kMaxValueLength) throw BadParams("a value is too long");
        }
        for (const std::string& key : remove) check(key);
        int64_t now = NowMs();
        // Removals come after writes, so a key named in both ends up removed. The version is read
        // last, inside the same transaction, and so reflects this update.
        int64_t version = self.store_->Run([&] {
            for (const auto& [key, value] : writes) self.store_->PutUserValue(player, key, value, permission, now);
            for (const std::string& key : remove) self.store_->RemoveUserValue(player, key);
            return self.store_->DataVersion(player);
        });
        return json{{"DataVersion", version}};
    });
    Session("GetTitleData", [this](const std::string&, const json& body) {
        auto keys = Keys(body, "Keys");
        json out = json::object();
        for (const auto& [key, value] : self.store_->Run([&] { return self.store_->TitleData(); }))
            if (Wanted(keys, key)) out[key] = value;
        return json{{"Data", out}};
    });
    Session("ExecuteCloudScript", [this](const std::string& player, const json& body) {
        return RunFunction(player, body, Caller::Player);
    });
    // The operators' trusted server runs a function for a player it names.
    Server("ExecuteCloudScript", [this](const json& body) {
        // The player comes from the body here, not from a ticket, so existence is tested first;
        // otherwise a mistyped id would reach the function as if it were a player.
        std::string player = Text(body, "PlayFabId");
        if (player.empty()) throw BadParams("PlayFabId is required");
        if (!self.store_->Run([&] { return self.store_->PlayerCreated(player); }))
            throw Failure{400, "AccountNotFound", 1001, "no such player"};
        return RunFunction(player, body, Caller::Operators);
    });
    Server("GetUserAccountInfo", [this](const json& body) {
        std::string player = Text(body, "PlayFabId");
        if (player.empty()) throw BadParams("PlayFabId is required");
        return AccountInfo(player);
    });
    // Lets the holder of the title secret learn whose ticket it was given. An unknown or expired
    // ticket ends in the 401 of PlayerOf, although the secret itself was right.
    Server("AuthenticateSessionTicket", [this](const json& body) {
        return AccountInfo(PlayerOf(Text(body, "SessionTicket", 256)));
    });
    // The library calls this for error statuses, including those set by Handle. Refusals that
    // already have a body are left alone; the rest, such as an unknown path, get an envelope here
    // so that clients can parse every error alike.
    self.server().set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 413) {
            res.set_content(ErrorBody(413, "RequestTooLarge", 1000, "the body is too large"), "application/json");
        } else {
            res.set_content(ErrorBody(res.status, "NotFound", 1000, "no such call"), "application/json");
        }
    });
}

BackendStandIn::BackendStandIn(StandInConfig config, std::unique_ptr<StandInStore> store)
    : config_(std::move(config)), store_(std::move(store)) {}

// Stops in the destructor's body, while the store and the routes that handlers use still exist;
// members are destroyed only afterwards.
BackendStandIn::~BackendStandIn() { Stop(); }

// Passing an empty function returns to the system clock.
void BackendStandIn::SetClock(ClockFn clock) {
    std::lock_guard lock(clockMutex_);
    clock_ = std::move(clock);
}

engine::DateTime BackendStandIn::Now() const {
    {
        // A set clock is called with the mutex held, so a slow one holds up other threads asking
        // for the time. The inner block releases the lock before the system clock is read.
        std::lock_guard lock(clockMutex_);
        if (clock_) return clock_();
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    return engine::DateTime::FromUnixMilliseconds(ms.count());
}

namespace {

// Loads the title values from a JSON file of texts, replacing stored values of the same keys. A
// fill is used only where the file has the key with an empty text: {"a":"","b":"x"} with fills a=1
// and b=2 stores a=1 and b=x. A fill whose key the file lacks is not added.
bool SeedTitleData(StandInStore& store, const std::string& path, const std::map<std::string, std::string>& fills,
                   std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the title data " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    json seed = json::parse(text.str(), nullptr, false);
    // Catches broken JSON too, since a discarded value is not an object.
    if (!seed.is_object()) {
        error = "the title data " + path + " is not a JSON object";
        return false;
    }
    // All values are checked before the first is stored, so a bad file leaves the stored title
    // data as it was.
    for (const auto& [key, value] : seed.items())
        if (!value.is_string()) {
            error = "the title data " + path + ": the value of " + key + " is not a text";
            return false;
        }
    store.Run([&] {
        for (const auto& [key, value] : seed.items()) {
            auto fill = fills.find(key);
            bool filled = value.get<std::string>().empty() && fill != fills.end();
            store.PutTitleValue(key, filled ? fill->second : value.get<std::string>());
        }
    });
    return true;
}

}  // namespace

// Returns null when any step fails; what was built so far is released on the way out.
std::unique_ptr<BackendStandIn> BackendStandIn::Start(const StandInConfig& config, std::string& error) {
    std::unique_ptr<StandInStore> store = StandInStore::Open(config.databasePath, error);
    if (!store) return nullptr;
    // Without a path the title data already in the database stays in use.
    if (!config.titleDataPath.empty() && !SeedTitleData(*store, config.titleDataPath, config.titleFills, error)) return nullptr;
    std::unique_ptr<BackendStandIn> standIn(new BackendStandIn(config, std::move(store)));
    standIn->routes_ = std::make_unique<Routes>(Routes{*standIn});
    // Must come before Listen, or early requests would find no handlers.
    standIn->routes_->Add();
    if (!standIn->Listen(config.host, config.port, error)) return nullptr;
    return standIn;
}

}  // namespace backend
