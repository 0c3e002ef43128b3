/*
 * Runs two ways of signing in and an orderly way out. A wallet session first registers the wallet
 * and the reward contract, then fetches a nonce from the server and has the wallet sign with it; a
 * running number drops answers that belong to an earlier session. The browser way is a coroutine
 * that requests a page, opens it and polls for the result. Start and the end of the browser
 * sign-in decide whether the authentication button shows, and Play replaces it with the wallet
 * choice for a player who is not logged in.
 */
#include "arena3d/demo/MainMenuScript.h"

#include <memory>

#include "accounts/wallet/MoralisController.h"
#include "accounts/wallet/WalletConnect.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"
#include "engine/data/resources.h"
#include "engine/device/application.h"
#include "services/common/ethereum.h"
#include "services/web3/client.h"
#include "services/web3/deployment.h"
#include "services/web3/protocol.h"

REGISTER_COMPONENT(MainMenuScript);
REGISTER_METHOD(MainMenuScript, Play);
REGISTER_METHOD(MainMenuScript, LoginViaConnectionPage);
REGISTER_METHOD(MainMenuScript, Quit);
REGISTER_METHOD(MainMenuScript, HideWalletSelection);
REGISTER_METHOD(MainMenuScript, InitializeWeb3);
REGISTER_METHOD(MainMenuScript, WalletConnectConnected);
REGISTER_METHOD(MainMenuScript, AuthenticationButtonOn);
REGISTER_METHOD(MainMenuScript, AuthenticationButtonOff);

namespace {

using engine::Debug::Log;

std::shared_ptr<web3::Client> Web3() { return web3::Client::Current(); }

// Only a page of the Web3 server itself is opened, over http(s).
bool IsServerPage(const std::string& url, const std::string& server) {
    // The slash added after the server ends its host name, so a longer host that merely begins the
    // same way does not match. The server URL has to come without a trailing slash for this.
    bool web = server.rfind("http://", 0) == 0 || server.rfind("https://", 0) == 0;
    return web && url.rfind(server + "/", 0) == 0;
}

// Until `done` is set, or `seconds` of real time have passed. Named, as a lambda temporary inside
// co_await is destroyed twice by this compiler.
engine::WaitUntil DoneOrAfter(std::shared_ptr<bool> done, float seconds) {
    float until = engine::Time::realtimeSinceStartup + seconds;
    return engine::WaitUntil([done, until] { return *done || engine::Time::realtimeSinceStartup >= until; });
}

}  // namespace

void MainMenuScript::Bind(engine::Fields& f) {
    f.Field("moralisController", moralisController);
    f.Field("AuthenticationButton", AuthenticationButton);
    f.Field("walletConnect", walletConnect);
    f.Field("qrMenu", qrMenu);
    f.Field("androidMenu", androidMenu);
    f.Field("iosMenu", iosMenu);
    f.Field("joystick", joystick);
}

void MainMenuScript::Awake() {
    if (!walletConnect) return;
    // The order matters: the session's wallet and contract are registered before the sign-in
    // begins. The listener captures a bare `this`, so OnDestroy has to remove it by the id kept
    // here.
    connected_ = walletConnect->client().Connected.AddListener([this](const walletconnect::SessionData& data) {
        WalletConnectSessionEstablished(data);
        WalletConnectHandler(data);
    });
}

void MainMenuScript::OnDestroy() {
    if (walletConnect && connected_) walletConnect->client().Connected.RemoveListener(connected_);
}

void MainMenuScript::OnApplicationQuit() {
    if (walletConnect) walletConnect->client().ClearSession();
}

void MainMenuScript::Start() {
    menuBackground = GetComponent<engine::Image>();
    for (engine::GameObject* menu : {qrMenu.get(), androidMenu.get(), iosMenu.get()})
        if (menu) menu->SetActive(false);
    if (joystick) joystick->SetActive(true);
    // Holds a Ref instead of `this`, as the answer may come after the menu is gone. The flag
    // passed in is ignored: the button is offered whether or not the backend started, unless
    // someone is already logged in.
    auto offerSignIn = [self = engine::Ref<MainMenuScript>(this)](bool) {
        std::shared_ptr<web3::Client> client = Web3();
        if (self && !(client && client->IsLoggedIn())) self->AuthenticationButtonOn();
    };
    if (!moralisController) {
        engine::Debug::LogError("The Moralis connection has not been set up in the scene");
        return offerSignIn(false);
    }
    // Where the backend is belongs to the deployment, unless the scene names it.
    const web3::Deployment& deployment = web3::Deployment::Current();
    // Only empty settings are filled, and this has to happen before Initialize, which is given no
    // settings of its own.
    if (moralisController->MoralisServerURI.empty()) moralisController->MoralisServerURI = deployment.serverUrl;
    if (moralisController->ApplicationId.empty()) moralisController->ApplicationId = deployment.appId;
    moralisController->Initialize(offerSignIn);
}

void MainMenuScript::Play() {
    Log("PLAY");
    // The button goes away for a logged-in player too, who then gets no wallet choice.
    AuthenticationButtonOff();
    std::shared_ptr<web3::Client> client = Web3();
    if (client && client->IsLoggedIn()) return Log("User is already logged in to Moralis.");
    Log("User is not logged in.");
    if (androidMenu) androidMenu->SetActive(true);
}

void MainMenuScript::WalletConnectHandler(const walletconnect::SessionData& data) {
    // Each session takes the next number, and callbacks compare theirs with flow_. If session 1
    // still waits for its nonce when session 2 arrives, flow_ is 2 and the answer for 1 is
    // dropped. The number rises before the checks below, so even a session without accounts
    // cancels an earlier attempt.
    uint64_t flow = ++flow_;
    Log("Wallet connection received");
    std::shared_ptr<web3::Client> client = Web3();
    if (data.accounts.empty()) return Log("The wallet gave no account; nothing to sign in with");
    if (!client) return Log("no Web3 service");
    // Only the first account signs in, in lower case.
    std::string address = services::eth::Lower(data.accounts[0]);
    client->RunCloudFunction(
        web3::fn::GetServerTime, nlohmann::json::object(), this,
        [this, flow, address](const nlohmann::json& result) {
            if (flow != flow_) return;
            // Without a nonce the sign-in ends here; the wallet is not asked to sign.
            std::optional<std::string> nonce = web3::SignInNonce(result);
            if (!nonce) {
                Log("Failed to retrieve server time from Moralis Server!");
                return Log("Signing in needs the server's nonce; the wallet sign-in stops here");
            }
            SignIn(flow, address, *nonce);
        },
        [this, flow](const web3::Error&) {
            if (flow == flow_) Log("Failed to retrieve server time from Moralis Server!");
        });
}

void MainMenuScript::SignIn(uint64_t flow, const std::string& address, const std::string& nonce) {
    std::shared_ptr<web3::Client> client = Web3();
    if (!client || !walletConnect) return;
    engine::Ref<MainMenuScript> self(this);
    // The first lambda tells the wallet sign-in whether this attempt is still the current one: it
    // turns false when a later session starts or the menu is gone.
    walletConnect->SignIn(
        *client, address, nonce, [self, flow] { return self && self->flow_ == flow; },
        [self](const web3::User&) { self->HideWalletSelection(); });
}

void MainMenuScript::LoginViaConnectionPage() {
    if (browserSignIn_) return;
    browserSignIn_ = true;
    StartCoroutine(BrowserSignIn());
}

engine::Routine MainMenuScript::BrowserSignIn() {
    std::shared_ptr<web3::Client> client = Web3();
    if (!client) {
        browserSignIn_ = false;
        AuthenticationButtonOn();
        co_return;
    }
    // The callbacks share ownership of these results, so an answer can still be written after the
    // routine has moved on or ended. Both callbacks set `answered`; a start that failed shows as
    // an empty `begun`.
    auto begun = std::make_shared<std::optional<web3::Client::BrowserSignIn>>();
    auto answered = std::make_shared<bool>(false);
    client->BeginBrowserSignIn(
        this,
        [begun, answered](const web3::Client::BrowserSignIn& signIn) {
            *begun = signIn;
            *answered = true;
        },
        [answered](const web3::Error& e) {
            Log("The browser sign-in did not start: " + e.Report());
            *answered = true;
        });
    // Kept in a named variable for the reason given at DoneOrAfter, like the other waits here.
    engine::WaitUntil started([answered] { return *answered; });
    co_await started;
    bool signedIn = false;
    if (*begun && !IsServerPage((*begun)->url, client->ServerUrl())) {
        Log("The sign-in page is not on the Web3 server; it is not opened");
    } else if (*begun && engine::Application::OpenURL((*begun)->url)) {
        std::string token = (*begun)->token;
        float openedAt = engine::Time::realtimeSinceStartup;
        auto state = std::make_shared<web3::Client::BrowserSignInState>(web3::Client::BrowserSignInState::Pending);
        while (*state == web3::Client::BrowserSignInState::Pending) {
            engine::WaitForSecondsRealtime pause(kPollSeconds);
            co_await pause;
            // Tested after the pause and before asking, so no check starts 120 s or more after the
            // page opened.
            if (engine::Time::realtimeSinceStartup - openedAt >= kBrowserSignInSeconds) {
                Log("The browser sign-in ran out of time");
                break;
            }
            auto checked = std::make_shared<bool>(false);
            client->CheckBrowserSignIn(
                token, this,
                [state, checked](web3::Client::BrowserSignInState now) {
                    *state = now;
                    *checked = true;
                },
                // A check that fails is asked again at the next turn.
                [checked](const web3::Error&) { *checked = true; });
            // Waiting for each answer keeps checks from overlapping. Both callbacks have to set
            // `checked`, or the loop would stay here.
            engine::WaitUntil answer([checked] { return *checked; });
            co_await answer;
        }
        // A state other than Pending ends the loop, but only Done counts as signed in.
        signedIn = *state == web3::Client::BrowserSignInState::Done;
    }
    // Cleared on this path and on the early return above, so that the button can start another
    // sign-in.
    browserSignIn_ = false;
    if (signedIn) AuthenticationButtonOff();
    else AuthenticationButtonOn();
}

void MainMenuScript::Quit() {
    if (quitting_) return;
    quitting_ = true;
    StartCoroutine(QuitCleanly());
}

// The wallet goes first, then the backend. Each wait lasts at most 3 s, so the two add about 6 s
// at worst before the app quits.
engine::Routine MainMenuScript::QuitCleanly() {
    Log("QUIT");
    if (walletConnect && walletConnect->client().connected()) {
        auto ended = std::make_shared<bool>(false);
        walletConnect->client().Disconnect([ended] { *ended = true; });
        engine::WaitUntil disconnected = DoneOrAfter(ended, kQuitStepSeconds);
        co_await disconnected;
    }
    // Runs even when no wallet was connected or the disconnect got no answer in time.
    if (walletConnect) walletConnect->client().ClearSession();
    if (std::shared_ptr<web3::Client> client = Web3()) {
        auto loggedOut = std::make_shared<bool>(false);
        client->LogOut(this, [loggedOut] { *loggedOut = true; });
        engine::WaitUntil finished = DoneOrAfter(loggedOut, kQuitStepSeconds);
        co_await finished;
    }
    engine::Application::Quit();
}

void MainMenuScript::HideWalletSelection() {
    // Only androidMenu needs closing, as it is the one menu that Play opens.
    if (androidMenu) androidMenu->SetActive(false);
}

void MainMenuScript::WalletConnectSessionEstablished(const walletconnect::SessionData&) { InitializeWeb3(); }

void MainMenuScript::WalletConnectConnected() { InitializeWeb3(); }

// Does nothing unless both the backend client and the wallet connection exist. It runs again for
// each session, handing over the sender and the contract anew.
void MainMenuScript::InitializeWeb3() {
    std::shared_ptr<web3::Client> client = Web3();
    if (!client || !walletConnect) return;
    client->UseWallet(walletConnect->TransactionSender());
    client->RegisterContract(
        {kRewardsInstance, GameAwardContractAbi(), kRewardsChain, web3::Deployment::Current().rewardsContract});
}

void MainMenuScript::AuthenticationButtonOn() {
    if (AuthenticationButton) AuthenticationButton->SetActive(true);
    if (menuBackground) menuBackground->color = {0, 0, 0, 0.7f};
}

void MainMenuScript::AuthenticationButtonOff() {
    if (AuthenticationButton) AuthenticationButton->SetActive(false);
    // The background is made transparent, not switched off, because the image sits on the menu's
    // own object. Before Start has found it, both button methods leave the colour alone.
    if (menuBackground) menuBackground->color = {0, 0, 0, 0};
}

std::string MainMenuScript::GameAwardContractAbi() {
    std::optional<std::string> abi = engine::Resources::LoadText("Contracts/Rewards");
    if (!abi) engine::Debug::LogError("The reward contract's interface (Contracts/Rewards) is missing");
    // A missing resource is logged and yields an empty interface, and the registration still goes
    // ahead with it.
    return abi.value_or("");
}
