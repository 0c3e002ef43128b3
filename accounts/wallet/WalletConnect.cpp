#include "accounts/wallet/WalletConnect.h"

#include "accounts/wallet/MoralisController.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "services/walletconnect/link_settings.h"

REGISTER_COMPONENT(WalletConnect);
REGISTER_METHOD(WalletConnect, Connect);
REGISTER_METHOD(WalletConnect, OpenTestWallet);

void WalletConnect::Bind(engine::Fields& f) {
    f.Field("moralisController", moralisController);
    f.Field("testWalletButton", testWalletButton);
    f.Field("connectOnStart", connectOnStart);
}

void WalletConnect::Awake() {
    if (moralisController) client_->SetMeta(moralisController->Meta());
    if (testWalletButton) testWalletButton->SetActive(walletconnect::LinkSettings::Current().testWalletKey.has_value());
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
    if (!link.testWalletKey || client_->ConnectionUri().empty()) return;
    testWallet_ = std::make_unique<walletconnect::TestWallet>(*link.testWalletKey);
    testWallet_->chainUrl = link.testWalletChainUrl;
    if (!testWallet_->Join(client_->ConnectionUri())) engine::Debug::LogWarning("WalletConnect: the test wallet could not join");
}

web3::Client::WalletSender WalletConnect::TransactionSender() {
    engine::Ref<WalletConnect> link(this);
    return [link](const nlohmann::json& transaction, web3::Client::Done<std::string> done,
                  std::function<void(const std::string&)> fail) {
        if (!link) return fail("no wallet session");
        link->client().SendTransaction(transaction, std::move(done), std::move(fail));
    };
}
