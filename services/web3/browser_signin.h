// The Web3 stand-in's sign-in page, for the app's browser sign-in. The app asks for a sign-in and
// opens the page it is given in the system browser; there the player approves (the page signs in
// the test wallet, as a browser wallet would) or refuses; meanwhile the app checks the sign-in's
// state until it ends. The stand-in serves the app's two calls (they name the app like every other):
//
//   POST /auth/browser                       -> {"token": t, "url": "http://host:port/auth/page?token=t"}
//   POST /auth/browser/status {"token": t}   -> {"status": "pending" | "refused"} or
//                                               {"status": "done", "user": {...}, "sessionToken": s}
// and this page adds the browser's two:
//   GET  /auth/page?token=t                  the page: the wallet's address, Approve and Refuse
//   POST /auth/page  (form: token, choice)   "approve" signs in, "refuse" ends it
//
// A sign-in lives `lifetimeSeconds`; a finished one is told once and then forgotten; an unknown or
// expired one reads as refused. Without a wallet key every approval is refused.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/common/ethereum.h"
#include "services/common/http_standin.h"

namespace web3 {

class BrowserSignInPage {
public:
    // Makes the session of a signed-in address: the user's JSON with its "sessionToken".
    using SignInAddress = std::function<nlohmann::json(const std::string& address)>;

    BrowserSignInPage(std::optional<services::eth::Bytes32> walletKey, SignInAddress signIn, std::function<int64_t()> nowMs)
        : walletKey_(walletKey), signIn_(std::move(signIn)), now_(std::move(nowMs)) {}

    // A new sign-in's token (32 hex digits).
    std::string Begin();
    // The status answer of a sign-in.
    nlohmann::json Status(const std::string& token);
    static bool IsToken(const std::string& token);

    void AddPageRoutes(httplib::Server& server);

    int lifetimeSeconds = 180;

private:
    struct Pending {
        int64_t expiresMs = 0;
        enum class State { Waiting, Refused, Done } state = State::Waiting;
        nlohmann::json user;
    };
    bool Decide(const std::string& token, bool approve);
    void DropExpired(int64_t now);

    std::optional<services::eth::Bytes32> walletKey_;
    SignInAddress signIn_;
    std::function<int64_t()> now_;
    std::mutex mutex_;
    std::map<std::string, Pending> pending_;
};

}  // namespace web3
