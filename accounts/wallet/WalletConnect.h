// The scene's WalletConnect client: a session on the bridge of the link settings, whose connection
// address the QR images show and whose events the wallet manager follows. With the embedded
// stand-ins it can also open the test wallet, which joins the session as a phone wallet would.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "services/walletconnect/client.h"
#include "services/walletconnect/test_wallet.h"
#include "services/web3/client.h"

class MoralisController;

class WalletConnect : public engine::Component {
public:
    COMPONENT_TYPE(WalletConnect)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

    // Its description for the wallet; nothing else of it is read.
    engine::Ref<MoralisController> moralisController;
    // Shown only while a test wallet can be opened.
    engine::Ref<engine::GameObject> testWalletButton;
    bool connectOnStart = true;

    // A new session (a new connection address).
    void Connect();
    // Lets the test wallet join the current session.
    void OpenTestWallet();

    // Sends a Web3 client's transactions through this component's session while it lives.
    web3::Client::WalletSender TransactionSender();
    // The wallet sign-in's steps, with their log lines: the session's wallet signs the sign-in message
    // with the server's `nonce`, and the Web3 backend logs the signer in; then `signedIn` runs with
    // the user. Each step first asks `wanted` whether the flow still is. Neither the message nor the
    // signature is logged.
    void SignIn(web3::Client& web3, const std::string& address, const std::string& nonce,
                std::function<bool()> wanted, std::function<void(const web3::User&)> signedIn);

    walletconnect::Client& client() { return *client_; }
    walletconnect::TestWallet* testWallet() { return testWallet_.get(); }

private:
    std::unique_ptr<walletconnect::Client> client_ = std::make_unique<walletconnect::Client>(walletconnect::PeerMeta{});
    std::unique_ptr<walletconnect::TestWallet> testWallet_;
};
