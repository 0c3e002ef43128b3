// The Web3 backend's stand-in: its REST API on a local port, kept in its own SQLite file.
//   POST /functions/getServerTime       a single-use sign-in nonce as "dateTime" (a random 64-bit
//                                       decimal), valid for `nonceSeconds`
//   POST /users                         log in with {"authData": {"moralisEth": {id, signature, data}}}:
//                                       `data` must be the sign-in message of this app id and an issued,
//                                       unused, unexpired nonce, and `signature` must recover to `id`
//   GET  /users/me, POST /logout        the session's user; ending the session
//   POST /functions/getTokenBalances, getNativeBalance, getNFTsForContract   the chain's balances
// Every call names the application id. The chain (balances of addresses per chain) is seeded anew at
// every start from a JSON file:
//   {"accounts": [{"address": "0x..", "chain": 56, "native": "1500000000000000000",
//                  "tokens": [{"token_address", "name", "symbol", "logo", "thumbnail", "decimals", "balance"}],
//                  "nfts": [{"token_address", "token_id", "amount"}]}]}
// The seed's "contracts" are the test chain's (services/web3/test_chain.h); the browser sign-in's
// page (services/web3/browser_signin.h) signs for `browserWalletKey`.
// Thumbnails are served over HTTPS (a second port, a certificate made at start) from a folder of
// PNG files; a seed thumbnail "thumbnails/x.png" is answered as that server's full address.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "services/common/ethereum.h"
#include "services/common/http_standin.h"
#include "services/common/tls_host.h"
#include "services/web3/browser_signin.h"
#include "services/web3/standin_store.h"
#include "services/web3/test_chain.h"

namespace web3 {

struct StandInConfig {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string databasePath;
    std::string chainPath;       // the seed; empty: an empty chain
    std::string picturesDir;     // the thumbnails' folder; empty: no picture server
    int picturesPort = 0;
    std::string appId;           // empty: any id is accepted
    int sessionSeconds = 24 * 3600;
    int nonceSeconds = 300;
    std::optional<services::eth::Bytes32> browserWalletKey;  // none: the sign-in page refuses
};

class Web3StandIn : public services::HttpStandIn {
public:
    static std::unique_ptr<Web3StandIn> Start(const StandInConfig& config, std::string& error);
    ~Web3StandIn() override;
    void Stop() override;

    // "https://host:port" of the picture server, and the certificate a client trusts to reach it;
    // both empty without one.
    std::string PicturesUrl() const;
    std::string PicturesCertificate() const;

    // Milliseconds since the epoch (the system clock by default); tests move it.
    void SetClock(std::function<int64_t()> nowMs);
    int64_t NowMs() const;
    // The records, for tests that set balances (through store().Run).
    StandInStore& store() { return *store_; }

private:
    Web3StandIn(StandInConfig config, std::unique_ptr<StandInStore> store);
    struct Routes;

    StandInConfig config_;
    std::unique_ptr<StandInStore> store_;
    std::unique_ptr<services::TlsHost> pictures_;
    std::unique_ptr<Routes> routes_;
    std::unique_ptr<TestChain> chain_;
    std::unique_ptr<BrowserSignInPage> browserSignIn_;
    mutable std::mutex clockMutex_;
    std::function<int64_t()> clock_;
};

// Made from the settings' "standins.web3" section, for trio-server and the app's embedded start.
std::unique_ptr<services::StandIn> MakeWeb3StandIn(const services::StandInContext& context, std::string& error);

}  // namespace web3
