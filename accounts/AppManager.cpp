/*
 * Carries a wallet connection through to a signed-in user and redrawn balance texts. Start takes
 * the server settings from title data and hands them to the Moralis component, while Awake
 * subscribes to the connection event that begins the longer sequence: server nonce, current user,
 * sign-in if needed, then the balance. The steps are callbacks that may arrive late, so
 * WalletConnectHandler numbers its flow and later steps compare that number with flow_ before they
 * store anything. A new connection or LogOut raises flow_ and so silences what is still running.
 */
#include "accounts/AppManager.h"

#include "accounts/AccountScreens.h"
#include "accounts/VIP.h"
#include "accounts/wallet/MoralisController.h"
#include "accounts/wallet/WalletConnect.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/device/application.h"
#include "engine/text/format.h"
#include "services/backend/client.h"
#include "services/backend/wallet_level.h"
#include "services/common/ethereum.h"

REGISTER_COMPONENT(AppManager);
REGISTER_METHOD(AppManager, InitializeWeb3);
REGISTER_METHOD(AppManager, UserLoggedInHandler);
REGISTER_METHOD(AppManager, PP);
REGISTER_METHOD(AppManager, GGG);
REGISTER_METHOD(AppManager, OnCloseClicked);
REGISTER_METHOD(AppManager, LogOut);

namespace {

using engine::Debug::Log;

std::shared_ptr<web3::Client> Web3() { return web3::Client::Current(); }

}  // namespace

void AppManager::Bind(engine::Fields& f) {
    f.Field("moralisController", moralisController);
    f.Field("walletConnect", walletConnect);
    f.Field("editorPanel", editorPanel);
    f.Field("mobilePanel", mobilePanel);
    f.Field("Contract", Contract);
    f.Field("YUXcoin", YUXcoin);
    f.Field("YUX", YUX);
}

void AppManager::Awake() {
    // The desktop build links through the QR code of the editor panel; the phone panel is Android's.
    bool android = engine::Application::platform() == engine::RuntimePlatform::Android;
    _currentActivePanel = android ? mobilePanel.get() : editorPanel.get();
    if (_currentActivePanel) _currentActivePanel->SetActive(true);
    if (walletConnect) {
        // The wallet's transaction sender is handed over before the sign-in steps begin. The
        // listener holds a bare pointer to this component, so its id is kept and OnDestroy removes
        // it; otherwise the wallet client could call into a destroyed object.
        connected_ = walletConnect->client().Connected.AddListener([this](const walletconnect::SessionData& data) {
            WalletConnectSessionEstablished(data);
            WalletConnectHandler(data);
        });
    }
}

void AppManager::OnDestroy() {
    if (walletConnect && connected_) walletConnect->client().Connected.RemoveListener(connected_);
}

void AppManager::Start() {
    std::shared_ptr<backend::Client> backend = backend::Client::Current();
    if (!backend) return;
    backend->GetTitleData(
        {}, this,
        [this](const std::map<std::string, std::string>& title) {
            auto server = title.find("server"), id = title.find("serverId"), contract = title.find("Contract ID");
            // Server and id are needed together, and an empty value counts as missing. The
            // contract is optional: without it the linking goes on and appTokenContract_ stays as
            // it was.
            if (server == title.end() || id == title.end() || server->second.empty() || id->second.empty())
                return Log("The wallet link is not set up: title data lacks the Web3 server or its id");
            if (contract != title.end()) appTokenContract_ = contract->second;
            if (moralisController) {
                moralisController->MoralisServerURI = server->second;
                moralisController->ApplicationId = id->second;
            }
            GGG();
        },
        {});
}

void AppManager::GGG() {
    if (!moralisController) return engine::Debug::LogError("The Moralis connection component was not found");
    moralisController->Initialize({});
}

void AppManager::WalletConnectSessionEstablished(const walletconnect::SessionData&) { InitializeWeb3(); }

void AppManager::InitializeWeb3() {
    std::shared_ptr<web3::Client> client = Web3();
    if (!client || !walletConnect) return;
    client->UseWallet(walletConnect->TransactionSender());
}

void AppManager::WalletConnectHandler(const walletconnect::SessionData& data) {
    // The number is taken before the checks, so even an event without an account ends an earlier
    // flow. For example, a second connection moves flow_ from 1 to 2, and a late nonce answer for
    // flow 1 then fails Current(1) and stops.
    uint64_t flow = ++flow_;
    Log("Wallet connection received");
    std::shared_ptr<web3::Client> client = Web3();
    if (data.accounts.empty()) return Log("The wallet gave no account; nothing to sign in with");
    if (!client) return Log("no Web3 service");
    // Upper and lower case in an Ethereum address carry only a checksum, so one spelling is used
    // for the comparison below. Only the first account is linked.
    std::string address = services::eth::Lower(data.accounts[0]);
    client->RunCloudFunction(
        web3::fn::GetServerTime, nlohmann::json::object(), this,
        [this, flow, address, client](const nlohmann::json& result) {
            if (!Current(flow)) return;
            std::optional<std::string> nonce = web3::SignInNonce(result);
            // A missing nonce does not stop the flow yet, because a user already signed in with
            // this wallet needs no new signature.
            if (!nonce) Log("Failed to retrieve server time from Moralis Server!");
            // A user already signed in is kept only for this very wallet.
            client->CurrentUser(
                this,
                [this, flow, address, nonce, client](const std::optional<web3::User>& user) {
                    if (!Current(flow)) return;
                    if (user && web3::EthAddressOf(*user) == address) return UserLoggedInHandler();
                    if (!nonce) return Log("Signing in needs the server's nonce; the wallet link stops here");
                    if (!user) return SignIn(flow, address, *nonce);
                    // The other wallet's user has to be out before this one signs in. The flow is
                    // tested again because a new connection may arrive during the log-out.
                    client->LogOut(this, [this, flow, address, nonce] {
                        if (Current(flow)) SignIn(flow, address, *nonce);
                    });
                },
                [](const web3::Error& e) { Log("Reading the Web3 user failed: " + e.Report()); });
        },
        [this, flow](const web3::Error&) {
            if (Current(flow)) Log("Failed to retrieve server time from Moralis Server!");
        });
}

void AppManager::SignIn(uint64_t flow, const std::string& address, const std::string& nonce) {
    std::shared_ptr<web3::Client> client = Web3();
    if (!client || !walletConnect) return;
    walletConnect->SignIn(
        *client, address, nonce, [this, flow] { return Current(flow); }, [this](const web3::User&) { UserLoggedInHandler(); });
}

void AppManager::UserLoggedInHandler() {
    std::shared_ptr<web3::Client> client = Web3();
    if (!client) return;
    client->CurrentUser(
        this,
        [this](const std::optional<web3::User>& user) {
            if (user) PP();
        },
        [](const web3::Error& e) { Log("Reading the Web3 user failed: " + e.Report()); });
}

// Adopts the flow that is current at the call, so the balance can be read again without a new
// connection and still be stopped by the next one.
void AppManager::PP() { ReadBalance(flow_); }

void AppManager::ReadBalance(uint64_t flow) {
    std::shared_ptr<web3::Client> client = Web3();
    if (!client) return;
    client->CurrentUser(
        this,
        [this, flow, client](const std::optional<web3::User>& user) {
            if (!Current(flow) || !user) return;
            std::optional<std::string> addr = web3::EthAddressOf(*user);
            if (!addr) return Log("The Web3 user has no wallet address");
            // Set ahead of the balance request, so the address and the user stand even when
            // reading the balances fails.
            contractID = *addr;
            user_ = MoralisUser{user->username, *addr};
            Log(*addr);
            client->GetTokenBalances(
                services::eth::Lower(*addr), kChainId, this,
                [this, flow, addr](const std::vector<web3::TokenBalance>& tokens) {
                    if (!Current(flow)) return;
                    AA = *addr;
                    // Only the app's own contract counts; a token that merely carries its name does not.
                    Balance = backend::AppTokenBalance(tokens, appTokenContract_);
                    // Balance counts the smallest units, but levels go by whole tokens: with 18
                    // decimals, 2.5e18 units give 2.5 here.
                    double x = Balance / backend::kTokenUnit;
                    Log(engine::Format("{0}", x));
                    VIP* wallet = engine::FindObjectOfType<VIP>();
                    // AA and Balance are stored by now, and the screens are optional from here on.
                    // Without the wallet object no level is asked for and no text changes; without
                    // the profile panel Contract keeps its text.
                    if (!wallet) return;
                    wallet->UpdateVIP(backend::LevelOfWholeTokens(x));
                    std::string text = WalletTokens(Balance);
                    if (YUX) YUX->text = text;
                    if (YUXcoin) YUXcoin->text = text;
                    ProfilePanelScreen* profile = engine::FindObjectOfType<ProfilePanelScreen>();
                    if (!profile) return;
                    profile->hasToUpdated();
                    if (Contract) Contract->text = AA;
                },
                [](const web3::Error& e) { Log("Reading the wallet's balances failed: " + e.Report()); });
        },
        [](const web3::Error& e) { Log("Reading the Web3 user failed: " + e.Report()); });
}

// With 18 decimals, 1.5e18 becomes "1.5  YUX": the space after the number and the one before the
// unit both stay.
std::string AppManager::WalletTokens(double balance) {
    return engine::Format("{0:0.##} ", balance / backend::kTokenUnit) + " YUX";
}

void AppManager::LogOut(std::function<void()> done) {
    ++flow_;  // a sign-in still running stops
    user_.reset();
    // Runs after the disconnect: the stored session is cleared, then the Web3 user is logged out,
    // then `done` runs.
    auto logOutOfWeb3 = [this, done] {
        if (walletConnect) walletConnect->client().ClearSession();
        std::shared_ptr<web3::Client> client = Web3();
        if (!client) {
            // Called here too, or QuitAfterLogOut would sit out its full waiting time.
            if (done) done();
            return;
        }
        client->LogOut(this, done);
    };
    if (!walletConnect) return logOutOfWeb3();
    walletConnect->client().Disconnect(logOutOfWeb3);
}

void AppManager::OnCloseClicked() { StartCoroutine(QuitAfterLogOut()); }

engine::Routine AppManager::QuitAfterLogOut() {
    // Shared with the callback because the wait can end by timeout, and the log-out may then still
    // finish after this coroutine's frame is gone.
    auto done = std::make_shared<bool>(false);
    LogOut([done] { *done = true; });
    float until = engine::Time::realtimeSinceStartup + kQuitWaitSeconds;
    // A named awaiter: a lambda temporary inside co_await is destroyed twice by this compiler.
    engine::WaitUntil finished([done, until] { return *done || engine::Time::realtimeSinceStartup >= until; });
    co_await finished;
    engine::Application::Quit();
}
