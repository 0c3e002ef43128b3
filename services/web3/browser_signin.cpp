/*
 * Runs a browser sign-in from a fresh token to one final answer. Begin stores a waiting entry, the
 * page's form leads to Decide, which turns that entry into done or refused, and Status reports it
 * and removes it once it has told the end. All three share the map of entries, so they take the
 * mutex and drop what has expired before they use it.
 */
#include "services/web3/browser_signin.h"

#include "services/common/secrets.h"

namespace web3 {

using nlohmann::json;

namespace {

// The body goes in unescaped, so callers must pass only text that holds no stray markup.
std::string Page(const std::string& body) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>Sign in</title>"
           "<style>body{font-family:sans-serif;max-width:32em;margin:3em auto}button{font-size:1.2em;margin:.5em}</style>"
           "</head><body>" + body + "</body></html>";
}

}  // namespace

// Anything but 32 hex digits never reaches the page's text.
bool BrowserSignInPage::IsToken(const std::string& token) {
    return token.size() == 32 && token.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string BrowserSignInPage::Begin() {
    std::string token = services::RandomHex(16);
    std::lock_guard lock(mutex_);
    DropExpired(now_());
    // The cast makes the product 64-bit. With 180 seconds the entry ends 180000 ms from now.
    pending_[token] = Pending{now_() + int64_t(lifetimeSeconds) * 1000};
    return token;
}

// The caller must hold mutex_. An entry whose end equals `now` already counts as expired.
void BrowserSignInPage::DropExpired(int64_t now) {
    std::erase_if(pending_, [now](const auto& entry) { return entry.second.expiresMs <= now; });
}

json BrowserSignInPage::Status(const std::string& token) {
    std::lock_guard lock(mutex_);
    DropExpired(now_());
    auto it = pending_.find(token);
    if (it == pending_.end()) return json{{"status", "refused"}};
    switch (it->second.state) {
        case Pending::State::Waiting: return json{{"status", "pending"}};
        case Pending::State::Refused: pending_.erase(it); return json{{"status", "refused"}};
        case Pending::State::Done: break;
    }
    json answer = {{"status", "done"}, {"user", it->second.user}};
    answer["sessionToken"] = it->second.user.value("sessionToken", "");
    // The answer holds its own copy of the user, so the token can be taken out here and stand only
    // at the top level.
    answer["user"].erase("sessionToken");
    pending_.erase(it);
    return answer;
}

bool BrowserSignInPage::Decide(const std::string& token, bool approve) {
    std::lock_guard lock(mutex_);
    DropExpired(now_());
    auto it = pending_.find(token);
    // Only a waiting entry can be decided, so a second press of a button changes nothing and gets
    // false.
    if (it == pending_.end() || it->second.state != Pending::State::Waiting) return false;
    std::optional<std::string> address = walletKey_ ? services::eth::AddressOfKey(*walletKey_) : std::nullopt;
    // signIn_ runs with mutex_ held, so it must not call back into this object. A refusal, a
    // missing address and a result that is not an object all end as Refused.
    json user = approve && address ? signIn_(*address) : json();
    it->second.state = user.is_object() ? Pending::State::Done : Pending::State::Refused;
    it->second.user = user;
    // true means the choice was taken, even when it ended as Refused.
    return true;
}

void BrowserSignInPage::AddPageRoutes(httplib::Server& server) {
    server.Get("/auth/page", [this](const httplib::Request& req, httplib::Response& res) {
        std::string token = req.get_param_value("token");
        std::optional<std::string> address = walletKey_ ? services::eth::AddressOfKey(*walletKey_) : std::nullopt;
        // The order matters: the token is checked before it enters the form, and the address
        // before it is dereferenced.
        std::string body = !IsToken(token) ? "<p>This sign-in link is not valid.</p>"
                           : !address  ? "<p>No wallet is set up in this browser.</p>"
                                       : "<h1>Sign in to the game</h1><p>Sign in with the wallet <code>" + *address +
                                           "</code>?</p><form method=\"post\" action=\"/auth/page\"><input type=\"hidden\" "
                                           "name=\"token\" value=\"" + token + "\"><button name=\"choice\" value=\"approve\">"
                                           "Approve</button><button name=\"choice\" value=\"refuse\">Refuse</button></form>";
        res.set_content(Page(body), "text/html; charset=utf-8");
    });
    server.Post("/auth/page", [this](const httplib::Request& req, httplib::Response& res) {
        std::string token = req.get_param_value("token"), choice = req.get_param_value("choice");
        // A malformed token or an unknown choice stops before Decide, so such a post leaves the
        // sign-in waiting.
        bool decided = IsToken(token) && (choice == "approve" || choice == "refuse") && Decide(token, choice == "approve");
        res.status = decided ? 200 : 400;
        res.set_content(Page(decided ? "<p>Done. You can go back to the game.</p>" : "<p>This sign-in has ended.</p>"),
                        "text/html; charset=utf-8");
    });
}

}  // namespace web3
