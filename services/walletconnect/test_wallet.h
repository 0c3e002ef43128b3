// A wallet app for the wallet link's stand-ins: it joins a session from its connection address the
// way a phone wallet does after scanning the QR code, approves it with its one account, and answers
// personal_sign with its own key. With a chain node (`chainUrl`, the Web3 stand-in's test chain) it
// signs an eth_sendTransaction for the chain the request names ("chainId", else the session's) with
// EIP-155, sends it there and answers the node's transaction hash or refusal; without one it answers
// a made-up hash. Tests can make it refuse, forge, or sign with another key.
//
//   TestWallet wallet(key);
//   wallet.chainUrl = web3StandIn->Url();
//   wallet.Join(uri);
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/websocket_client.h"
#include "services/common/ethereum.h"
#include "services/common/settings.h"
#include "services/walletconnect/uri.h"

namespace walletconnect {

class TestWallet {
public:
    enum class Signing { Honest, Refuse, Forge, OtherKey };

    explicit TestWallet(services::eth::Bytes32 key, int chainId = 56);
    ~TestWallet();

    // The key of "standins.testWallet.privateKey" (64 hex digits); a fixed development key that
    // holds nothing of value when it is not set; nullopt when the setting is not a valid key.
    static std::optional<services::eth::Bytes32> KeyFromSettings(const services::Settings& settings);

    // false when `uri` is not a version-1 connection address.
    bool Join(const std::string& uri);
    // Tells the app the session is over.
    void EndSession();
    void Leave();

    const std::string& address() const { return address_; }
    std::string chainUrl;
    bool approveSessions = true;
    Signing signing = Signing::Honest;
    bool joined() const { return !peerId_.empty(); }
    // The methods of the requests it was sent, in order.
    const std::vector<std::string>& requests() const { return requests_; }
    // The messages it was asked to sign, decoded.
    const std::vector<std::string>& signedMessages() const { return signed_; }

private:
    void OnMessage(const std::string& text);
    nlohmann::json Answer(const nlohmann::json& request);
    // Signs the request's transaction, sends it to the node and answers what the node says.
    void SendToChain(const nlohmann::json& request);
    void Send(const nlohmann::json& rpc);

    services::eth::Bytes32 key_;
    std::string address_;
    int chainId_;
    std::optional<Uri> uri_;
    std::string walletId_, peerId_;
    std::unique_ptr<engine::net::WebSocketClient> socket_;
    std::vector<std::string> requests_, signed_;
    int transactions_ = 0;
    uint64_t nonce_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the node's answers come only while it lives
};

}  // namespace walletconnect
