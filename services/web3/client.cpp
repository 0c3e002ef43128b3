/*
 * Turns calls on the Web3 backend into HTTP requests and their JSON answers into typed results.
 * Most methods go through Call, which adds the headers, sorts out failures and runs a parse step
 * that returns the action to deliver; the balance and NFT methods reach it through
 * RunCloudFunction. Pictures and transactions take their own ways, to any https server and to the
 * linked wallet. Initialize must come first, since Call fails without a server address. The
 * session token is the main shared state: a sign-in sets it, later calls send it, and logging out
 * or changing servers clears it.
 */
#include "services/web3/client.h"

#include <mutex>

#include "engine/core/main_thread.h"

namespace web3 {

namespace {

using nlohmann::json;

// Guards only the pointer below, not the client it points to.
std::mutex currentMutex;
std::shared_ptr<Client> current;

// A field that is missing, null or of another type throws a json exception, which Call reports as
// a malformed answer when it comes from a parse step.
std::string TextOf(const json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_string()) throw json::type_error::create(302, std::string(name) + " is not a text", nullptr);
    return it->get<std::string>();
}

// An optional text field: null and absent read as "".
std::string OptionalText(const json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return {};
    if (!it->is_string()) throw json::type_error::create(302, std::string(name) + " is not a text", nullptr);
    return it->get<std::string>();
}

User UserOf(const json& j) {
    // An absent authData becomes an empty object, but an explicit null stays null and is refused
    // by the check below.
    User user{TextOf(j, "objectId"), OptionalText(j, "username"), j.value("authData", json::object())};
    if (!user.authData.is_object()) throw json::type_error::create(302, "authData is not an object", nullptr);
    return user;
}

// Packs a parsed value with its action so that Call can run it after parsing has succeeded. An
// empty action is allowed and does nothing.
template <class F, class T>
std::function<void()> Deliver(const F& action, T value) {
    return [action, value = std::move(value)] {
        if (action) action(value);
    };
}

// Used where a call ends without any request: the action is posted rather than run inside the
// caller, so callers see the same order as with a real answer.
void Later(std::function<void()> action) { engine::MainThread::Post(std::move(action)); }

}  // namespace

// For example, Error{404, 0, "refused"} gives "web3 error 404 0 refused".
std::string Error::Report() const {
    return "web3 error " + std::to_string(httpStatus) + " " + std::to_string(code) + " " + error;
}

std::optional<std::string> SignInNonce(const json& serverTime) {
    if (!serverTime.is_object() || !serverTime.contains("dateTime")) return std::nullopt;
    const json& value = serverTime["dateTime"];
    // Text and whole numbers are both accepted; a fraction or another type becomes empty text and
    // is refused below.
    std::string text = value.is_string() ? value.get<std::string>() : value.is_number_integer() ? value.dump() : "";
    // Any text of 19 digits fits an unsigned 64-bit number, whose largest value has 20. A minus
    // sign is not a digit, so negative numbers are refused too.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return text;
}

std::optional<std::string> EthAddressOf(const User& user) {
    auto eth = user.authData.find("moralisEth");
    if (eth == user.authData.end() || !eth->is_object()) return std::nullopt;
    auto id = eth->find("id");
    if (id == eth->end() || !id->is_string()) return std::nullopt;
    return id->get<std::string>();
}

// The HTTP client is not owned: one that is passed in must outlive this object. Null selects the
// shared one.
Client::Client(engine::net::HttpClient* http) : http_(http ? http : &engine::net::HttpClient::Shared()) {}

std::shared_ptr<Client> Client::Current() {
    std::lock_guard lock(currentMutex);
    // The caller gets its own reference, so the client stays alive for it even if SetCurrent
    // replaces it meanwhile.
    return current;
}

void Client::SetCurrent(std::shared_ptr<Client> client) {
    std::lock_guard lock(currentMutex);
    current = std::move(client);
}

// `parse` checks the answer and returns the action that applies it. It must not change the client
// or call the caller's actions itself, because it may still throw halfway through.
void Client::Call(const std::string& method, const std::string& path, const json& body, Owner owner, Parse parse,
                  Fail fail) {
    if (serverUrl_.empty()) {
        Later([owner, fail] {
            // The owner is asked when the action runs, not when it is posted, since it may go away
            // in between.
            if (owner.alive() && fail) fail(Error{0, 0, "not initialised"});
        });
        return;
    }
    engine::net::HttpRequest request;
    request.method = method;
    request.url = serverUrl_ + path;
    request.timeout = timeout;
    if (method != "GET") request.body = body.dump();
    request.headers = {{"Content-Type", "application/json"}, {kAppIdHeader, appId_}};
    // The token is copied into the request here, so clearing the member afterwards does not affect
    // a call already made.
    if (!sessionToken_.empty()) request.headers.emplace_back(kSessionHeader, sessionToken_);
    http_->Send(std::move(request), owner, [parse = std::move(parse), fail = std::move(fail)](const engine::net::HttpResult& r) {
        auto failWith = [&](Error e) {
            if (fail) fail(e);
        };
        if (!r.answered()) return failWith({0, 0, engine::net::HttpErrorName(r.error)});
        // Parsing without exceptions gives a discarded value for bad JSON. That value is not an
        // object, so an error page in HTML still ends below with its HTTP status and "refused".
        json answer = json::parse(r.body, nullptr, false);
        if (r.status != 200) {
            // The defaults stand unless the server's own code and text have the right types; each
            // is taken on its own. Status 400 with {"code": 7} gives code 7 and "refused".
            Error e{r.status, 0, "refused"};
            if (answer.is_object() && answer.contains("code") && answer["code"].is_number_integer()) e.code = answer["code"].get<int>();
            if (answer.is_object() && answer.contains("error") && answer["error"].is_string()) e.error = answer["error"].get<std::string>();
            return failWith(e);
        }
        std::function<void()> deliver;
        try {
            if (answer.is_discarded()) throw json::other_error::create(501, "not JSON", nullptr);
            deliver = parse(answer);
        } catch (const json::exception&) {
            // Only parsing is inside the try block. The status is 200 here, which tells this
            // failure from a refusal by the server.
            return failWith({r.status, 0, "the answer is not in the expected form"});
        }
        // Outside the try block, so a json exception thrown by the caller's action is not mistaken
        // for a bad answer and `fail` does not run after `done`.
        deliver();
    });
}

void Client::Initialize(const std::string& serverUrl, const std::string& appId, Owner owner, std::function<void(bool)> done) {
    // The comparison must come before the new values are stored. A repeated call with the same
    // address and id keeps the session.
    if (serverUrl != serverUrl_ || appId != appId_) sessionToken_.clear();
    serverUrl_ = serverUrl;
    appId_ = appId;
    // Stays false until /health answers with status 200 and readable JSON; what the JSON says is
    // not looked at.
    initialized_ = false;
    // A weak reference lets a waiting answer find the client without keeping it alive.
    std::weak_ptr<Client> self = weak_from_this();
    Call("GET", "/health", json(), std::move(owner),
         [self, done](const json&) {
             return [self, done] {
                 if (auto client = self.lock()) client->initialized_ = true;
                 if (done) done(true);
             };
         },
         [done](const Error&) {
             if (done) done(false);
         });
}

void Client::RunCloudFunction(const std::string& name, const json& parameters, Owner owner, Done<json> done, Fail fail) {
    // Null parameters are sent as {}. An answer without "result" makes at() throw, which Call
    // turns into a failure.
    Call("POST", "/functions/" + name, parameters.is_null() ? json::object() : parameters, std::move(owner),
         [done = std::move(done)](const json& answer) { return Deliver(done, answer.at("result")); }, std::move(fail));
}

void Client::LogIn(const json& authData, Owner owner, Done<User> done, Fail fail) {
    std::weak_ptr<Client> self = weak_from_this();
    // The body is {"authData": {"moralisEth": authData}}, the same shape EthAddressOf reads back
    // from a user.
    Call("POST", "/users", {{"authData", {{"moralisEth", authData}}}}, std::move(owner),
         [self, done = std::move(done)](const json& answer) {
             User user = UserOf(answer);
             // User and token are both read before anything is stored, so a malformed answer
             // leaves the session as it was.
             std::string token = TextOf(answer, "sessionToken");
             return [self, done, user, token] {
                 // The session is stored before `done` runs, so the action can already make calls
                 // as the new user.
                 if (auto client = self.lock()) client->sessionToken_ = token;
                 if (done) done(user);
             };
         },
         std::move(fail));
}

void Client::CurrentUser(Owner owner, Done<std::optional<User>> done, Fail fail) {
    if (sessionToken_.empty()) {
        Later([owner, done] {
            if (owner.alive() && done) done(std::nullopt);
        });
        return;
    }
    std::weak_ptr<Client> self = weak_from_this();
    // Remembers which session this request asks about, for the comparison when the answer comes.
    std::string token = sessionToken_;
    Call("GET", "/users/me", json(), owner,
         [done](const json& answer) { return Deliver(done, std::optional<User>(UserOf(answer))); },
         [self, token, done, fail](const Error& e) {
             // A session the server no longer knows means nobody is signed in.
             if (e.code == code::InvalidSessionToken) {
                 // Another sign-in may have finished while the request was under way; its newer
                 // token differs and must not be cleared.
                 if (auto client = self.lock(); client && client->sessionToken_ == token) client->sessionToken_.clear();
                 if (done) done(std::nullopt);
                 return;
             }
             if (fail) fail(e);
         });
}

void Client::LogOut(Owner owner, std::function<void()> done) {
    if (sessionToken_.empty()) {
        Later([owner, done] {
            if (owner.alive() && done) done();
        });
        return;
    }
    // Call has to run before the token is cleared below, because it copies the token into the
    // request's headers.
    Call("POST", "/logout", json::object(), std::move(owner),
         [done](const json&) {
             return std::function<void()>([done] {
                 if (done) done();
             });
         },
         [done](const Error&) {
             // A failed logout also counts as done, since the token is already forgotten on this
             // side.
             if (done) done();
         });
    // Forgotten at once: the answer cannot bring it back, and a later call no longer sends it.
    sessionToken_.clear();
}

void Client::GetTokenBalances(const std::string& address, int chainId, Owner owner, Done<std::vector<TokenBalance>> done,
                              Fail fail) {
    // The action given here runs after Call has finished parsing, so it needs its own checks and
    // try block; Call's would not catch a json exception from it.
    RunCloudFunction(
        fn::GetTokenBalances, {{"address", address}, {"chain", ChainHex(chainId)}}, std::move(owner),
        [done = std::move(done), fail](const json& result) {
            std::vector<TokenBalance> tokens;
            if (!result.is_array()) {
                if (fail) fail({200, 0, "the balances are not a list"});
                return;
            }
            try {
                // Absent and null fields become empty text, while a field of another type throws
                // and drops the whole list, so `done` never gets part of one.
                for (const json& t : result)
                    tokens.push_back({OptionalText(t, "token_address"), OptionalText(t, "name"), OptionalText(t, "symbol"),
                                      OptionalText(t, "logo"), OptionalText(t, "thumbnail"), OptionalText(t, "decimals"),
                                      OptionalText(t, "balance")});
            } catch (const json::exception&) {
                if (fail) fail({200, 0, "a balance is not in the expected form"});
                return;
            }
            if (done) done(tokens);
        },
        std::move(fail));
}

void Client::GetNativeBalance(const std::string& address, int chainId, Owner owner, Done<std::string> done, Fail fail) {
    RunCloudFunction(
        fn::GetNativeBalance, {{"address", address}, {"chain", ChainHex(chainId)}}, std::move(owner),
        [done = std::move(done), fail](const json& result) {
            // The type is checked before each lookup, so get() below cannot throw. A balance sent
            // as a JSON number is refused rather than converted.
            if (!result.is_object() || !result.contains("balance") || !result["balance"].is_string()) {
                if (fail) fail({200, 0, "the balance is not a text"});
                return;
            }
            if (done) done(result["balance"].get<std::string>());
        },
        std::move(fail));
}

void Client::GetNFTsForContract(const std::string& address, const std::string& tokenAddress, int chainId, Owner owner,
                                Done<NftPage> done, Fail fail) {
    RunCloudFunction(
        fn::GetNFTsForContract, {{"address", address}, {"token_address", tokenAddress}, {"chain", ChainHex(chainId)}},
        std::move(owner),
        [done = std::move(done), fail](const json& result) {
            NftPage page;
            try {
                // RunCloudFunction has already taken off the outer "result"; this object holds its
                // own "result" list next to "total". An absent total reads as 0, and an absent
                // list throws.
                page.total = result.value("total", int64_t(0));
                for (const json& n : result.at("result"))
                    page.result.push_back({OptionalText(n, "token_address"), OptionalText(n, "token_id"), OptionalText(n, "amount")});
            } catch (const json::exception&) {
                if (fail) fail({200, 0, "the NFT page is not in the expected form"});
                return;
            }
            if (done) done(page);
        },
        std::move(fail));
}

// Takes no owner, unlike the other calls, so the actions themselves must cope with whatever they
// use being gone.
void Client::SendTransaction(const json& transaction, Done<std::string> done, Fail fail) {
    if (!wallet_) {
        Later([fail] {
            if (fail) fail({0, 0, "no wallet session"});
        });
        return;
    }
    // The wallet gives only a reason in words, so the error carries 0 for both status and code.
    wallet_(transaction, std::move(done), [fail](const std::string& why) {
        if (fail) fail({0, 0, why});
    });
}

void Client::DownloadPicture(const std::string& url, Owner owner, Done<std::string> done, Fail fail) {
    if (url.rfind("https://", 0) != 0) {
        Later([owner, fail] {
            if (owner.alive() && fail) fail({0, 0, "only https pictures are fetched"});
        });
        return;
    }
    // Built by hand instead of through Call: the picture's server is a foreign one and must not
    // get the application id or the session token.
    engine::net::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeout = timeout;
    request.trustedCertificates = picturesCertificates;
    http_->Send(std::move(request), std::move(owner), [done = std::move(done), fail = std::move(fail)](const engine::net::HttpResult& r) {
        auto failWith = [&](std::string why) {
            if (fail) fail({r.status, 0, std::move(why)});
        };
        if (!r.answered()) return failWith(r.errorText.empty() ? engine::net::HttpErrorName(r.error) : r.errorText);
        if (r.status != 200) return failWith("the picture server answered " + std::to_string(r.status));
        // Judges the type and size of the body received. The limit is 524288 bytes, which the
        // message gives as 512 KiB.
        if (!engine::net::IsPictureAnswer(r.status, r.contentType, r.body.size(), kMaxPictureBytes))
            return failWith("the answer is not a picture of at most " + std::to_string(kMaxPictureBytes / 1024) + " KiB");
        if (done) done(r.body);
    });
}

void Client::BeginBrowserSignIn(Owner owner, Done<BrowserSignIn> done, Fail fail) {
    Call("POST", "/auth/browser", json::object(), std::move(owner),
         [done = std::move(done)](const json& answer) {
             // Both fields are required; if either is missing, Call reports a failure and no
             // half-filled sign-in is delivered.
             return Deliver(done, BrowserSignIn{TextOf(answer, "url"), TextOf(answer, "token")});
         },
         std::move(fail));
}

void Client::CheckBrowserSignIn(const std::string& token, Owner owner, Done<BrowserSignInState> done, Fail fail) {
    std::weak_ptr<Client> self = weak_from_this();
    Call("POST", "/auth/browser/status", {{"token", token}}, std::move(owner),
         [self, done = std::move(done)](const json& answer) -> std::function<void()> {
             std::string status = TextOf(answer, "status");
             if (status == "pending") return Deliver(done, BrowserSignInState::Pending);
             // Any status other than "pending" and "done" counts as refused, so a caller that
             // polls stops instead of waiting on a word it does not know.
             if (status != "done") return Deliver(done, BrowserSignInState::Refused);
             // Called only for its checks: a "done" answer without a proper user throws here,
             // before the session is stored.
             UserOf(answer.at("user"));
             std::string session = TextOf(answer, "sessionToken");
             return [self, done, session] {
                 // As in LogIn, the session is in place before the caller hears of it.
                 if (auto client = self.lock()) client->sessionToken_ = session;
                 if (done) done(BrowserSignInState::Done);
             };
         },
         std::move(fail));
}

void Client::RegisterContract(ContractInstance contract) {
    // The name is copied first because `contract` is moved from in the next statement. Registering
    // a name again replaces its contract.
    std::string name = contract.name;
    contracts_[name] = std::move(contract);
}

const ContractInstance* Client::Contract(const std::string& name) const {
    auto it = contracts_.find(name);
    // The pointer leads into the map and stays valid when other names are added, but registering
    // the same name again changes what it shows.
    return it == contracts_.end() ? nullptr : &it->second;
}

}  // namespace web3
