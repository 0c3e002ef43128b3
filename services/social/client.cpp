/*
 * Turns each sign-in operation into one HTTP request and its answer into a typed value or an
 * Error. The GET calls go through Client::Get, which splits off requests that got no answer;
 * Confirm sends its own request and makes the same split. Most typed answers then pass through
 * ReadJson, which sends a non-200 status to Refusal and an unusable body to Malformed, while Graph
 * and Download hand on the raw body. The callbacks capture the caller's actions and not the
 * Client, so a pending call reads no Client state.
 */
#include "services/social/client.h"

#include "engine/text/url_encode.h"

namespace social {

namespace {

using nlohmann::json;

services::Slot<Client> installed;

Error Unsent(const engine::net::HttpResult& r) { return {0, 0, engine::net::HttpErrorName(r.error)}; }

// The Graph error of a refused call; a malformed one still yields an error.
Error Refusal(const engine::net::HttpResult& r) {
    // With exceptions off, a body that is not JSON parses to a discarded value, for which
    // is_object() is false, so the default error goes back with the HTTP status and code 0.
    json body = json::parse(r.body, nullptr, false);
    Error e{r.status, 0, "the service refused the call"};
    if (body.is_object() && body.contains("error") && body["error"].is_object()) {
        const json& error = body["error"];
        // Types are checked first because get() throws on a wrong one, and Refusal runs outside
        // any try block. Each field stands alone: a usable code is kept even when the message is
        // not.
        if (error.contains("code") && error["code"].is_number_integer()) e.code = error["code"].get<int>();
        if (error.contains("message") && error["message"].is_string()) e.message = error["message"].get<std::string>();
    }
    return e;
}

Error Malformed(long status) { return {status, 0, "the service's answer is not in the expected form"}; }

// Throws a json exception for a missing or non-text field, so a `read` function can list its
// fields plainly and ReadJson's catch turns the first bad one into Malformed. A `j` that is not an
// object ends the same way, since find() then returns end().
std::string TextOf(const json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_string()) throw json::type_error::create(302, std::string(name) + " is not a text", nullptr);
    return it->get<std::string>();
}

std::string Scopes(const std::vector<std::string>& scopes) {
    std::string out;
    for (const std::string& s : scopes) out += (out.empty() ? "" : ",") + s;
    return out;
}

// Empty pieces are dropped: "email,,user_friends" gives "email" from 0 to 5, nothing at 6, then
// "user_friends" from 7. An empty text gives an empty list. When no comma is left, start becomes
// size + 1 and the loop ends.
std::vector<std::string> SplitScopes(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// Runs `read` on a 200 JSON answer; any other outcome, or an answer `read` cannot use, ends in `fail`.
template <class T>
std::function<void(const engine::net::HttpResult&)> ReadJson(std::function<T(const json&)> read, Client::Done<T> done,
                                                             Client::Fail fail) {
    return [read = std::move(read), done = std::move(done), fail](const engine::net::HttpResult& r) {
        if (r.status != 200) return fail ? fail(Refusal(r)) : void();
        json body = json::parse(r.body, nullptr, false);
        // T must be default-constructible, because the value is declared outside the try block and
        // filled inside it.
        T value;
        try {
            if (!body.is_object()) throw json::type_error::create(302, "not an object", nullptr);
            value = read(body);
        } catch (const json::exception&) {
            if (fail) fail(Malformed(r.status));
            return;
        }
        // Called after the try block, so a json exception thrown by the caller's own action is not
        // taken for a malformed answer and does not set off `fail` as well.
        if (done) done(value);
    };
}

}  // namespace

Endpoints Endpoints::FromSettings(const services::Settings& settings, std::string url) {
    Endpoints e;
    e.url = std::move(url);
    settings.Read("social", "appId", e.appId);
    settings.Read("social", "timeoutMs", e.timeout, 100, 600000);
    return e;
}

// The HTTP client is held as a plain pointer and not owned, so one passed in has to outlive this
// Client; null selects the shared one.
Client::Client(Endpoints endpoints, engine::net::HttpClient* http)
    : endpoints_(std::move(endpoints)), http_(http ? http : &engine::net::HttpClient::Shared()) {}

std::shared_ptr<Client> Client::Current() { return installed.Get(); }

void Client::SetCurrent(std::shared_ptr<Client> client) { installed.Set(std::move(client)); }

void Client::Get(std::string url, Owner owner, std::function<void(const engine::net::HttpResult&)> answered, Fail fail) {
    engine::net::HttpRequest request;
    request.method = "GET";
    request.url = std::move(url);
    request.timeout = endpoints_.timeout;
    http_->Send(std::move(request), std::move(owner),
                [answered = std::move(answered), fail = std::move(fail)](const engine::net::HttpResult& r) {
                    // Only a request without an answer fails here. Every HTTP status, 404
                    // included, goes on to `answered`, which decides what counts as success.
                    if (!r.answered()) return fail ? fail(Unsent(r)) : void();
                    answered(r);
                });
}

void Client::GetApp(Owner owner, Done<AppInfo> done, Fail fail) {
    // `fail` is copied into both places: ReadJson's copy serves bad answers, Get's copy serves
    // unsent requests, and one call takes just one of these paths.
    Get(endpoints_.url + "/" + engine::UrlEncode(endpoints_.appId) + "?fields=id,name", std::move(owner),
        ReadJson<AppInfo>([](const json& j) { return AppInfo{TextOf(j, "id"), TextOf(j, "name")}; }, std::move(done), fail),
        fail);
}

void Client::RequestConsent(const std::vector<std::string>& scopes, const std::string& state, Owner owner,
                            Done<Consent> done, Fail fail) {
    std::string url = endpoints_.url + "/dialog/oauth?client_id=" + engine::UrlEncode(endpoints_.appId) +
                      "&response_type=token&scope=" + engine::UrlEncode(Scopes(scopes)) +
                      "&state=" + engine::UrlEncode(state);
    Get(std::move(url), std::move(owner),
        ReadJson<Consent>(
            [](const json& j) {
                const json& user = j.at("user");
                // The values follow the member order of Consent. Nearly all are texts, so a
                // swapped pair would still compile.
                Consent c{TextOf(j, "consent"), TextOf(j.at("app"), "name"), TextOf(user, "id"), TextOf(user, "name"),
                          TextOf(user, "first_name"), {}};
                for (const json& s : j.at("scopes")) c.scopes.push_back(s.get<std::string>());
                // Throwing a json exception is how a `read` function rejects well-formed JSON with
                // unusable content; another exception type would escape ReadJson's catch.
                if (!IsGraphId(c.userId)) throw json::other_error::create(501, "bad user id", nullptr);
                return c;
            },
            std::move(done), fail),
        fail);
}

void Client::Confirm(const Consent& consent, const std::string& state, Owner owner, Done<AccessToken> done, Fail fail) {
    engine::net::HttpRequest request;
    request.url = endpoints_.url + "/dialog/oauth/confirm";
    request.body = json{{"consent", consent.id}, {"state", state}}.dump();
    request.headers = {{"Content-Type", "application/json"}};
    request.timeout = endpoints_.timeout;
    auto read = ReadJson<AccessToken>(
        [](const json& j) {
            // The granted scopes arrive as one comma-separated text, unlike the array in the
            // consent answer. A missing expires_in becomes 0, while one of a non-number type such
            // as text throws and ends in Malformed.
            AccessToken t{TextOf(j, "access_token"), TextOf(j, "user_id"), SplitScopes(TextOf(j, "granted_scopes")),
                          j.value("expires_in", int64_t(0))};
            if (t.TokenString.empty() || !IsGraphId(t.UserId)) throw json::other_error::create(501, "bad token", nullptr);
            return t;
        },
        std::move(done), fail);
    http_->Send(std::move(request), std::move(owner), [read, fail](const engine::net::HttpResult& r) {
        if (!r.answered()) return fail ? fail(Unsent(r)) : void();
        read(r);
    });
}

void Client::Graph(const std::string& query, const std::string& token, Owner owner, Done<Answer> done, Fail fail) {
    std::string path = query.starts_with('/') ? query.substr(1) : query;
    // "/123/picture?type=square" loses its slash and gets "&access_token=", while "me" gets
    // "?access_token=". Only the token is encoded here, so the caller must encode values inside
    // the query.
    std::string url = endpoints_.url + "/" + path + (path.find('?') == std::string::npos ? "?" : "&") +
                      "access_token=" + engine::UrlEncode(token);
    Get(std::move(url), std::move(owner),
        [done = std::move(done), fail](const engine::net::HttpResult& r) {
            if (r.status != 200) return fail ? fail(Refusal(r)) : void();
            if (done) done(Answer{r.status, r.contentType, r.body});
        },
        fail);
}

void Client::Download(const std::string& url, Owner owner, Done<Answer> done, Fail fail) {
    Get(url, std::move(owner),
        [done = std::move(done)](const engine::net::HttpResult& r) {
            // No status check, unlike Graph: a 404 page also reaches `done`, so callers must look
            // at Answer::status before using the body.
            if (done) done(Answer{r.status, r.contentType, r.body});
        },
        std::move(fail));
}

}  // namespace social
