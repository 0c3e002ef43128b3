/*
 * Owns one WalletConnect client for the component's lifetime and lends its session to others.
 * Awake describes the app to the client, then Start may connect, and a test wallet can join once a
 * connection address exists. TransactionSender and SignIn hand out callbacks that may run much
 * later, so they hold checked references to the component instead of a bare pointer.
 */
#include "accounts/wallet/WalletConnect.h"

#include "accounts/wallet/MoralisController.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "services/walletconnect/link_settings.h"
#include "services/web3/protocol.h"

REGISTER_COMPONENT(WalletConnect);
REGISTER_METHOD(WalletConnect, Connect);
REGISTER_METHOD(WalletConnect, OpenTestWallet);

void WalletConnect::Bind(engine::Fields& f) {
    f.Field("moralisController", moralisController);
    f.Field("testWalletButton", testWalletButton);
    f.Field("connectOnStart", connectOnStart);
}

void WalletConnect::Awake() {
    // Set ahead of Start, which may open the session at once, so the wallet is given the app's
    // real description and not the empty one the client was built with.
    if (moralisController) client_->SetMeta(moralisController->Meta());
    // The button shows with its panel; without a test wallet there is nothing for it to open.
    if (testWalletButton && !walletconnect::LinkSettings::Current().testWalletKey) testWalletButton->SetActive(false);
}

void WalletConnect::Start() {
    if (connectOnStart) Connect();
}

void WalletConnect::Connect() {
    const std::string& bridge = walletconnect::LinkSettings::Current().bridgeUrl;
    if (bridge.empty()) return engine::Debug::LogWarning("WalletConnect: no bridge is set up");
    client_->Connect(bridge);
}

void WalletConnect::OpenTestWallet() {
    const walletconnect::LinkSettings& link = walletconnect::LinkSettings::Current();
    // Joining needs both a configured key and a session address, so Connect must have produced one
    // first.
    if (!link.testWalletKey || client_->ConnectionUri().empty()) return;
    // Replaces any earlier test wallet, which is destroyed here; pointers from testWallet() to the
    // old one become invalid.
    testWallet_ = std::make_unique<walletconnect::TestWallet>(*link.testWalletKey);
    testWallet_->chainUrl = link.testWalletChainUrl;
    if (!testWallet_->Join(client_->ConnectionUri())) engine::Debug::LogWarning("WalletConnect: the test wallet could not join");
}

web3::Client::WalletSender WalletConnect::TransactionSender() {
    // The returned sender can outlive this component. Once the component is gone, a transaction
    // goes straight to `fail` and `done` does not run.
    engine::Ref<WalletConnect> link(this);
    return [link](const nlohmann::json& transaction, web3::Client::Done<std::string> done,
                  std::function<void(const std::string&)> fail) {
        if (!link) return fail("no wallet session");
        link->client().SendTransaction(transaction, std::move(done), std::move(fail));
    };
}

void WalletConnect::SignIn(web3::Client& web3, const std::string& address, const std::string& nonce,
                           std::function<bool()> wanted, std::function<void(const web3::User&)> signedIn) {
    using engine::Debug::Log;
    Log("Sending sign request for " + address + " ...");
    // The same text is signed by the wallet and later sent as `data`, so the signature and the
    // message it covers stay matched.
    std::string message = web3::SignInMessage(web3.ApplicationId(), nonce);
    // The wallet's answer may come after the scene is gone.
    engine::Ref<WalletConnect> self(this);
    // Keeps the Web3 client alive until the wallet answers; it requires that the client is already
    // owned by a shared_ptr.
    std::shared_ptr<web3::Client> client = web3.shared_from_this();
    client_->PersonalSign(
        message, address,
        [self, client, address, message, wanted, signedIn](const std::string& signature) {
            // The user may take long to approve in the wallet, so both the component and the flow
            // are checked again. An abandoned flow ends silently, without a login request.
            if (!self || !wanted()) return;
            Log("Logging in user.");
            client->LogIn(
                {{"id", address}, {"signature", signature}, {"data", message}}, self.get(),
                [wanted, signedIn](const web3::User& user) {
                    Log("User " + user.username + " logged in successfully. ");
                    if (wanted()) signedIn(user);
                },
                [](const web3::Error&) { Log("User login failed."); });
        },
        [](const std::string& why) { Log("The wallet did not sign: " + why); });
}
