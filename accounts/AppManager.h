// The wallet manager: links a crypto wallet to the running app. When it starts it reads the Web3
// backend's address and application id from title data and connects. When the wallet app connects
// through WalletConnect it signs the player in to the Web3 backend with a signed message (a
// single-use nonce from the server), reads the wallet's balance of the app's token on the BNB Smart
// Chain and asks the token wallet `VIP` for the level of that balance (the backend checks it).
//
// Others read `contractID` (the signed-in wallet address), `Balance` (the app token's balance in
// its smallest units) and the signed-in Web3 user. Neither the connection address, nor the
// signature, nor the signed message is logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "services/walletconnect/client.h"
#include "services/web3/client.h"

class MoralisController;
class WalletConnect;

struct MoralisUser {
    std::string username;
    std::string ethAddress;  // the auth data's "moralisEth" "id"
};

class AppManager : public engine::Component {
public:
    COMPONENT_TYPE(AppManager)
    void Bind(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    engine::Ref<MoralisController> moralisController;
    engine::Ref<WalletConnect> walletConnect;
    engine::Ref<engine::GameObject> editorPanel, mobilePanel;
    std::string AA;
    engine::Ref<engine::Text> Contract;
    double Balance = 0;
    engine::Ref<engine::Text> YUXcoin, YUX;
    // The signed-in wallet address; none until the user has been read.
    std::optional<std::string> contractID;

    // The current Web3 user, or none while nobody is signed in.
    const std::optional<MoralisUser>& CurrentUser() const { return user_; }
    void SetCurrentUser(std::optional<MoralisUser> user) { user_ = std::move(user); }

    void WalletConnectHandler(const walletconnect::SessionData& data);
    void WalletConnectSessionEstablished(const walletconnect::SessionData& session);
    void InitializeWeb3();
    void UserLoggedInHandler();
    void PP();
    void GGG();
    // Ends the wallet session, forgets it and logs out of the Web3 backend; then `done`.
    void LogOut(std::function<void()> done = {});
    // Quits once the log-out has finished, or after kQuitWaitSeconds at most.
    void OnCloseClicked();

    // A balance of 18-decimal tokens as the texts show it: "{0:0.##} " and " YUX".
    static std::string WalletTokens(double balance);

    static constexpr int kChainId = 56;
    static constexpr float kQuitWaitSeconds = 3;

private:
    // A flow that a newer connection event has replaced stops at its next step.
    bool Current(uint64_t flow) const { return flow == flow_; }
    void SignIn(uint64_t flow, const std::string& address, const std::string& nonce);
    void ReadBalance(uint64_t flow);
    engine::Routine QuitAfterLogOut();

    engine::GameObject* _currentActivePanel = nullptr;
    std::string appTokenContract_;
    std::optional<MoralisUser> user_;
    uint64_t flow_ = 0;
    engine::Event<const walletconnect::SessionData&>::ListenerId connected_ = 0, established_ = 0;
};
