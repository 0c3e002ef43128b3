// The demo scene's wallet menu. It connects to the Web3 backend when the scene starts and offers an
// authentication button while nobody is signed in; the button opens the wallet choice: a wallet
// linked through WalletConnect signs the sign-in message (always, also over an earlier session), or
// the backend's sign-in page opens in the system browser and the menu checks every 0.5 s, for at
// most 120 s, whether the player signed in there. Every wallet session registers the reward
// contract "Rewards" on "mumbai", which the treasures' claims call. Quit ends the wallet session and
// the backend session first, each wait bounded, and quits whatever they answer.
//
// Neither the signature, nor the signed message, nor the sign-in page's link or token is logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "services/walletconnect/client.h"

class MoralisController;
class WalletConnect;

class MainMenuScript : public engine::Component {
public:
    COMPONENT_TYPE(MainMenuScript)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    engine::Ref<MoralisController> moralisController;
    engine::Ref<engine::GameObject> AuthenticationButton;
    engine::Ref<WalletConnect> walletConnect;
    engine::Ref<engine::GameObject> qrMenu, androidMenu, iosMenu;
    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::Image> menuBackground;

    void Play();
    void WalletConnectHandler(const walletconnect::SessionData& data);
    // Starts the browser sign-in; one runs at a time.
    void LoginViaConnectionPage();
    void Quit();
    void HideWalletSelection();
    void InitializeWeb3();
    void WalletConnectSessionEstablished(const walletconnect::SessionData& session);
    void WalletConnectConnected();
    void AuthenticationButtonOn();
    void AuthenticationButtonOff();
    static std::string GameAwardContractAbi();

    static constexpr const char* kRewardsInstance = "Rewards";
    static constexpr const char* kRewardsChain = "mumbai";
    static constexpr float kPollSeconds = 0.5f;
    static constexpr float kBrowserSignInSeconds = 120;
    static constexpr float kQuitStepSeconds = 3;

    bool browserSignInRunning() const { return browserSignIn_; }

private:
    void SignIn(uint64_t flow, const std::string& address, const std::string& nonce);
    engine::Routine BrowserSignIn();
    engine::Routine QuitCleanly();

    uint64_t flow_ = 0;
    bool browserSignIn_ = false;
    bool quitting_ = false;
    engine::Event<const walletconnect::SessionData&>::ListenerId connected_ = 0;
};
