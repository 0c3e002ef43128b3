/*
 * Serves the sign-in protocol over HTTP from memory. MakeSocialStandIn turns settings into a
 * StandInConfig, and Start checks it, loads the picture, adds the routes and only then listens. A
 * sign-in goes from /dialog/oauth, which stores a pending consent, to /dialog/oauth/confirm, which
 * trades it for a token that /me and /{id}/picture look up through Authorised. Handlers can run on
 * several server threads, so mutex_ guards tokens_ and consents_; config_ and picture_ do not
 * change once listening starts and are read without it.
 */
#include "services/social/standin.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "services/common/secrets.h"

namespace social {

namespace {

using nlohmann::json;

constexpr size_t kMaxPictureBytes = 1024 * 1024;
// The two maps treat the limit differently: a new consent is refused with 429, while a new token
// pushes out a stored one.
constexpr size_t kMaxPending = 1000;  // consents or tokens kept at once

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Refuse(httplib::Response& res, int status, std::string_view message, int code) {
    res.status = status;
    res.set_content(GraphError(message, code), "application/json");
}

void Reply(httplib::Response& res, const json& body) {
    res.status = 200;
    res.set_content(body.dump(), "application/json");
}

// Separators inside parentheses do not split: "a(b,c),d" gives "a(b,c)" and "d". An empty piece in
// the middle is kept, so "id,,name" gives three parts and the callers refuse the empty one as
// unknown; an empty last piece is dropped.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == separator && depth == 0) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ",") + p;
    return out;
}

// A record is already expired in the second that equals `expires`, the same rule the lookups use.
// The caller must hold mutex_.
template <class T>
void DropExpired(std::map<std::string, T>& records, int64_t now) {
    std::erase_if(records, [now](const auto& r) { return r.second.expires <= now; });
}

}  // namespace

// The routes capture `this` and use this class's members, which are destroyed before the base
// destructor runs, so stopping has to happen here.
SocialStandIn::~SocialStandIn() { Stop(); }

// On failure `error` is set and nullptr returned. Afterwards the user list is never empty and
// every user has a valid id, which the consent route relies on when it takes users.front().
std::unique_ptr<SocialStandIn> SocialStandIn::Start(StandInConfig config, std::string& error) {
    if (!IsGraphId(config.appId)) {
        error = "the social app id must be digits";
        return nullptr;
    }
    if (config.appSecret.empty()) config.appSecret = services::RandomHex(16);
    if (config.users.empty()) config.users.push_back({"100000000000001", "Alex", "Alex Morgan"});
    for (const TestUser& user : config.users)
        if (!IsGraphId(user.id) || user.firstName.empty()) {
            error = "a social test user needs a graph id of digits and a first name";
            return nullptr;
        }
    // The constructor is private, so make_unique cannot reach it. `config` is moved from here on;
    // the code below reads standIn->config_ instead.
    std::unique_ptr<SocialStandIn> standIn(new SocialStandIn(std::move(config)));
    std::ifstream in(standIn->config_.picturePath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    standIn->picture_ = bytes.str();
    // A file that did not open leaves `in` failed, and an empty one is caught by the empty()
    // check. Exactly 1048576 bytes still pass.
    if (!in || standIn->picture_.empty() || standIn->picture_.size() > kMaxPictureBytes) {
        error = "cannot read the test users' picture " + standIn->config_.picturePath;
        return nullptr;
    }
    standIn->AddRoutes();
    if (!standIn->Listen(standIn->config_.host, standIn->config_.port, error)) return nullptr;
    return standIn;
}

void SocialStandIn::Share(std::map<std::string, std::string>& values) const {
    values["social.appId"] = config_.appId;
    // The token contains the secret in use, including one that Start generated, which the settings
    // would not show.
    values["social.appToken"] = AppToken();
}

void SocialStandIn::RevokeTokens() {
    std::lock_guard lock(mutex_);
    // Pending consents stay, so one asked for earlier can still be confirmed into a new token.
    tokens_.clear();
}

// The pointer leads into config_.users and stays valid because that list is not changed after
// Start; nullptr means no such user.
const TestUser* SocialStandIn::User(const std::string& id) const {
    for (const TestUser& user : config_.users)
        if (user.id == id) return &user;
    return nullptr;
}

// On failure the error reply is already written, so a handler just returns. The record is returned
// as a copy because another thread may revoke or replace it once the lock is released. Takes
// mutex_, which is not recursive, so it must not be called with the lock held.
std::optional<SocialStandIn::Token> SocialStandIn::Authorised(const httplib::Request& req, httplib::Response& res) {
    std::string token = req.get_param_value("access_token");
    std::lock_guard lock(mutex_);
    auto it = token.empty() ? tokens_.end() : tokens_.find(services::Sha256Hex(token));
    if (it == tokens_.end() || it->second.expires <= NowSeconds()) {
        Refuse(res, 400, "Invalid OAuth access token.", kInvalidToken);
        return std::nullopt;
    }
    return it->second;
}

void SocialStandIn::ServePicture(const std::string& id, httplib::Response& res) const {
    if (!User(id)) return Refuse(res, 404, "Unknown user.", kInvalidParameter);
    res.status = 200;
    res.set_content(picture_, "image/png");
}

// Returns null JSON with `error` set at the first unknown field. The id is part of every
// successful answer, asked for or not: "first_name" gives id and first_name, and an empty list
// means "id,name".
json SocialStandIn::Fields(const TestUser& user, const std::string& fields, std::string& error) const {
    // The whole field must match, so "pictures" is refused. The outer group captures all modifiers
    // as one text, and four digits at most keep the later std::stoi in range.
    static const std::regex kPicture(R"(picture((\.(width|height)\(\d{1,4}\)|\.type\([a-z]{1,10}\))*))");
    static const std::regex kSize(R"(\.(width|height)\((\d{1,4})\))");
    json out = {{"id", user.id}};
    for (const std::string& field : Split(fields.empty() ? "id,name" : fields, ',')) {
        std::smatch match;
        if (field == "id") continue;
        if (field == "name") {
            out["name"] = user.name;
        } else if (field == "first_name") {
            out["first_name"] = user.firstName;
        } else if (std::regex_match(field, match, kPicture)) {
            int width = 50, height = 50;
            std::string modifiers = match[1];
            // "picture.width(100).height(80)" leaves ".width(100).height(80)" in `modifiers`, and
            // the two matches set width to 100 and height to 80. Without modifiers both stay 50, a
            // type(...) is accepted without effect, and a repeated modifier's last value wins. The
            // sizes are only reported; the picture served is the same. `modifiers` must be a named
            // string because the iterator points into it.
            for (std::sregex_iterator it(modifiers.begin(), modifiers.end(), kSize), end; it != end; ++it)
                ((*it)[1] == "width" ? width : height) = std::stoi((*it)[2]);
            out["picture"] = {{"data",
                               {{"height", height},
                                {"width", width},
                                {"is_silhouette", false},
                                {"url", Url() + "/picture/" + user.id + ".png"}}}};
        } else {
            error = "(#100) Tried accessing nonexisting field (" + field.substr(0, 40) + ")";
            return nullptr;
        }
    }
    return out;
}

// Patterns are matched against the whole path, so "/123/picture" does not fall into the first
// route.
void SocialStandIn::AddRoutes() {
    httplib::Server& s = server();
    s.Get(R"(/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.matches[1] != config_.appId) return Refuse(res, 400, "Unsupported get request.", kInvalidParameter);
        Reply(res, {{"id", config_.appId}, {"name", config_.appName}});
    });
    s.Get("/dialog/oauth", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.get_param_value("client_id") != config_.appId) return Refuse(res, 400, "Invalid App ID.", kUnknownApp);
        if (req.get_param_value("response_type") != "token")
            return Refuse(res, 400, "response_type must be token.", kInvalidParameter);
        std::vector<std::string> scopes = Split(req.get_param_value("scope"), ',');
        for (const std::string& scope : scopes)
            if (std::find(KnownPermissions().begin(), KnownPermissions().end(), scope) == KnownPermissions().end())
                return Refuse(res, 400, "Invalid scope.", kInvalidParameter);
        std::string state = req.get_param_value("state");
        if (state.size() > 128) return Refuse(res, 400, "The state is too long.", kInvalidParameter);
        const TestUser& user = config_.users.front();
        std::string consent = services::RandomHex(16);
        {
            std::lock_guard lock(mutex_);
            int64_t now = NowSeconds();
            // Expired consents go first, or they would count towards the limit and block new
            // sign-ins.
            DropExpired(consents_, now);
            if (consents_.size() >= kMaxPending) return Refuse(res, 429, "Too many sign-ins at once.", kInvalidParameter);
            // Only the digest is stored; the consent itself exists just in the reply. With the
            // default 600 seconds, one stored at second 1000 can be confirmed up to second 1599.
            consents_[services::Sha256Hex(consent)] = {user.id, scopes, state, now + config_.consentSeconds};
        }
        Reply(res, {{"consent", consent},
                    {"app", {{"id", config_.appId}, {"name", config_.appName}}},
                    {"user", {{"id", user.id}, {"name", user.name}, {"first_name", user.firstName}}},
                    {"scopes", scopes},
                    {"state", state}});
    });
    s.Post("/dialog/oauth/confirm", [this](const httplib::Request& req, httplib::Response& res) {
        json body = json::parse(req.body, nullptr, false);
        // is_object() has to come first, since operator[] with a key throws on other types. On an
        // object it adds a null for a missing key, which then fails is_string().
        if (!body.is_object() || !body["consent"].is_string() || !body["state"].is_string())
            return Refuse(res, 400, "consent and state are required.", kInvalidParameter);
        std::string token = services::RandomHex(32);
        Token record;
        {
            std::lock_guard lock(mutex_);
            int64_t now = NowSeconds();
            auto it = consents_.find(services::Sha256Hex(body["consent"].get<std::string>()));
            // A consent is used once, for the state it was asked with.
            if (it == consents_.end() || it->second.expires <= now ||
                !services::SameSecret(it->second.state, body["state"].get<std::string>()))
                return Refuse(res, 400, "The consent is unknown or has expired.", kInvalidParameter);
            // Copied before the erase below, which invalidates `it`. Finding and erasing happen
            // under one lock, so two confirmations at once cannot both use the consent. A wrong
            // state returned earlier and left the consent in place.
            record = {it->second.userId, it->second.scopes, now, now + config_.tokenSeconds};
            consents_.erase(it);
            DropExpired(tokens_, now);
            // The map is ordered by digest, so this removes the token with the smallest digest,
            // which need not be the oldest.
            if (tokens_.size() >= kMaxPending) tokens_.erase(tokens_.begin());
            tokens_[services::Sha256Hex(token)] = record;
        }
        // expires_in is a duration in seconds, while /debug_token reports expires_at as a unix
        // time.
        Reply(res, {{"access_token", token},
                    {"token_type", "bearer"},
                    {"expires_in", config_.tokenSeconds},
                    {"user_id", record.userId},
                    {"granted_scopes", Join(record.scopes)}});
    });
    s.Get("/me", [this](const httplib::Request& req, httplib::Response& res) {
        std::optional<Token> token = Authorised(req, res);
        if (!token) return;
        const TestUser* user = User(token->userId);
        if (!user) return Refuse(res, 400, "Invalid OAuth access token.", kInvalidToken);
        std::string error;
        json answer = Fields(*user, req.get_param_value("fields"), error);
        if (answer.is_null()) return Refuse(res, 400, error, kInvalidParameter);
        Reply(res, answer);
    });
    s.Get(R"(/(\d+)/picture)", [this](const httplib::Request& req, httplib::Response& res) {
        if (Authorised(req, res)) ServePicture(req.matches[1], res);
    });
    // Needs no access token, because this is the plain address that Fields puts into the "picture"
    // answer.
    s.Get(R"(/picture/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
        ServePicture(req.matches[1], res);
    });
    s.Get("/debug_token", [this](const httplib::Request& req, httplib::Response& res) {
        // The caller proves itself with the app token; the user's token under inspection comes
        // separately as input_token.
        if (!services::SameSecret(req.get_param_value("access_token"), AppToken()))
            return Refuse(res, 400, "Invalid OAuth access token signature.", kInvalidToken);
        std::string input = req.get_param_value("input_token");
        std::lock_guard lock(mutex_);
        auto it = input.empty() ? tokens_.end() : tokens_.find(services::Sha256Hex(input));
        // An unknown, revoked or expired token is a regular 200 answer with is_valid false, not a
        // refusal.
        if (it == tokens_.end() || it->second.expires <= NowSeconds()) {
            Reply(res, {{"data",
                         {{"app_id", config_.appId},
                          {"is_valid", false},
                          {"error", {{"code", kInvalidToken}, {"message", "The token is invalid or has expired."}}}}}});
            return;
        }
        // A reference into tokens_, so the lock must be held until the reply is built.
        const Token& t = it->second;
        Reply(res, {{"data",
                     {{"app_id", config_.appId},
                      {"type", "USER"},
                      {"application", config_.appName},
                      {"expires_at", t.expires},
                      {"is_valid", true},
                      {"issued_at", t.issued},
                      {"scopes", t.scopes},
                      {"user_id", t.userId}}}});
    });
}

std::unique_ptr<services::StandIn> MakeSocialStandIn(const services::StandInContext& context, std::string& error) {
    const services::Settings& s = context.settings;
    const std::string section = "standins.social";
    StandInConfig config;
    config.host = context.host;
    config.port = context.port;
    std::string picture = "Services/SocialPicture.png";
    // Read from the "social" section, the same key the client's Endpoints use, so both sides agree
    // on the app id.
    s.Read("social", "appId", config.appId);
    s.Read(section, "appName", config.appName);
    s.Read(section, "appSecret", config.appSecret);
    s.Read(section, "picture", picture);
    s.Read(section, "tokenSeconds", config.tokenSeconds, 60, 365 * 24 * 3600);
    const nlohmann::json& users = s.Section(section).value("users", nlohmann::json::array());
    if (!users.is_array()) {
        error = "standins.social.users must be a list";
        return nullptr;
    }
    for (const nlohmann::json& user : users) {
        // is_object() guards value(), which throws on other types. A missing key yields null and
        // so fails is_string(). Whether the id is made of digits is checked later, in Start.
        if (!user.is_object() || !user.value("id", json()).is_string() || !user.value("first_name", json()).is_string()) {
            error = "each of standins.social.users needs an \"id\" and a \"first_name\"";
            return nullptr;
        }
        std::string first = user["first_name"];
        auto name = user.find("name");
        // A user without a text "name" gets the first name as full name.
        config.users.push_back({user["id"], first, name != user.end() && name->is_string() ? name->get<std::string>() : first});
    }
    // An absolute picture path replaces assetsDir when joined; a relative one is taken from inside
    // it.
    config.picturePath = (context.assetsDir / picture).string();
    return SocialStandIn::Start(std::move(config), error);
}

}  // namespace social
