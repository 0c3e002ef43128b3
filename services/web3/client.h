// The client of the Web3 backend (a Parse server with Web3 functions): the application id header,
// the session token after a wallet sign-in, cloud functions, the signed-in user and the chain's
// balances. The session token stays inside the client; nothing it logs or reports carries it.
//
//   web3::Client::Current()->CurrentUser(this, [](const std::optional<web3::User>& u) {...}, fail);
//
// Every call ends in exactly one of its two actions, on the main thread, on a later frame, unless its
// owner is gone by then.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/http_client.h"
#include "services/web3/protocol.h"

namespace web3 {

struct User {
    std::string objectId;
    std::string username;
    nlohmann::json authData;  // {"moralisEth": {"id": address}}
};

struct Error {
    long httpStatus = 0;  // 0: the call never reached the service
    int code = 0;
    std::string error;
    // One line for the log; never a token, a signature or a message.
    std::string Report() const;
};

struct NftPage {
    int64_t total = 0;
    std::vector<NftEntry> result;
};

// A contract the app calls, registered by name.
struct ContractInstance {
    std::string name;
    std::string abi;  // the JSON interface text
    std::string chain;
    std::string address;
};

class Client : public std::enable_shared_from_this<Client> {
public:
    template <class T>
    using Done = std::function<void(const T&)>;
    using Fail = std::function<void(const Error&)>;
    using Owner = engine::net::CallOwner;

    explicit Client(engine::net::HttpClient* http = nullptr);

    // The client the game's components use; installed by the app (or a test), empty before.
    static std::shared_ptr<Client> Current();
    static void SetCurrent(std::shared_ptr<Client> client);

    // Keeps the server's address and the application id; `done` learns whether the server answers.
    // A new address or id forgets the session.
    void Initialize(const std::string& serverUrl, const std::string& appId, Owner owner, std::function<void(bool)> done);
    bool IsInitialized() const { return initialized_; }
    const std::string& ServerUrl() const { return serverUrl_; }
    const std::string& ApplicationId() const { return appId_; }
    std::chrono::milliseconds timeout{10000};

    void RunCloudFunction(const std::string& name, const nlohmann::json& parameters, Owner owner,
                          Done<nlohmann::json> done, Fail fail);
    // Whether a session is held (it may have ended on the server; CurrentUser tells).
    bool IsLoggedIn() const { return !sessionToken_.empty(); }
    // `authData`: {"id": lower-case address, "signature": ..., "data": the signed message}.
    void LogIn(const nlohmann::json& authData, Owner owner, Done<User> done, Fail fail);
    // The session's user; none without a session, or when the server has ended it.
    void CurrentUser(Owner owner, Done<std::optional<User>> done, Fail fail);
    // Ends the session on the server (when it can) and forgets it; `done` runs either way.
    void LogOut(Owner owner, std::function<void()> done);

    void GetTokenBalances(const std::string& address, int chainId, Owner owner, Done<std::vector<TokenBalance>> done,
                          Fail fail);
    void GetNativeBalance(const std::string& address, int chainId, Owner owner, Done<std::string> done, Fail fail);
    void GetNFTsForContract(const std::string& address, const std::string& tokenAddress, int chainId, Owner owner,
                            Done<NftPage> done, Fail fail);

    void RegisterContract(ContractInstance contract);
    const ContractInstance* Contract(const std::string& name) const;

    // The browser sign-in: a page of the server to open in the system browser, and the token to
    // check the sign-in with. Both are secrets of the sign-in: never log them.
    struct BrowserSignIn {
        std::string url, token;
    };
    void BeginBrowserSignIn(Owner owner, Done<BrowserSignIn> done, Fail fail);
    enum class BrowserSignInState { Pending, Refused, Done };
    // Once Done, the client holds the session of the user who signed in.
    void CheckBrowserSignIn(const std::string& token, Owner owner, Done<BrowserSignInState> done, Fail fail);

    // For a server of this app that checks the user (the backend's level set); empty without one.
    const std::string& SessionToken() const { return sessionToken_; }

    // Sends transactions through the linked wallet (its WalletConnect session) from now on.
    using WalletSender = std::function<void(const nlohmann::json& transaction, Done<std::string> done,
                                            std::function<void(const std::string& why)> fail)>;
    void UseWallet(WalletSender sender) { wallet_ = std::move(sender); }
    // `transaction`: {"from","to","gas","value","data"}; `done` gets its hash.
    void SendTransaction(const nlohmann::json& transaction, Done<std::string> done, Fail fail);

    // Downloads a picture: https only, an answer of status 200 with an image type and at most
    // kMaxPictureBytes, else `fail`. Certificates are checked against `picturesCertificates` (PEM)
    // when set (a stand-in's own), else the system's.
    void DownloadPicture(const std::string& url, Owner owner, Done<std::string> done, Fail fail);
    std::string picturesCertificates;
    static constexpr size_t kMaxPictureBytes = 512 * 1024;

private:
    using Parse = std::function<std::function<void()>(const nlohmann::json& answer)>;
    void Call(const std::string& method, const std::string& path, const nlohmann::json& body, Owner owner, Parse parse,
              Fail fail);

    engine::net::HttpClient* http_;
    std::string serverUrl_;
    std::string appId_;
    bool initialized_ = false;
    std::string sessionToken_;
    std::map<std::string, ContractInstance> contracts_;
    WalletSender wallet_;
};

// The sign-in nonce of a "getServerTime" answer: its "dateTime" as a 64-bit decimal text; nullopt
// when it is missing or not one.
std::optional<std::string> SignInNonce(const nlohmann::json& serverTime);

// The auth data's "moralisEth" "id" of a user as text; nullopt when it has none.
std::optional<std::string> EthAddressOf(const User& user);

}  // namespace web3
