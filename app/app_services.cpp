#include "app/app_services.h"

#include <fstream>
#include <sstream>

#include "accounts/signin/DesktopSocialSignIn.h"
#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "engine/device/application.h"
#include "services/backend/client.h"
#include "services/rooms/photon_network.h"
#include "services/social/client.h"
#include "services/walletconnect/link_settings.h"
#include "services/walletconnect/test_wallet.h"
#include "services/web3/client.h"
#include "services/web3/deployment.h"
#include "services/web3/protocol.h"

namespace app {

// Runs after an explicit Stop or a failed Start as well, so Stop has to bear a second call and a
// host that is not running.
AppServices::~AppServices() { Stop(); }

bool AppServices::Start(const std::filesystem::path& assetsDir, std::string& error) {
    services::Settings settings(engine::Settings::Root());
    const std::filesystem::path& data = engine::Application::persistentDataPath();
    // A failure here returns before any slot is filled, with the host's reason in `error`.
    if (!host_.Start(settings, services::StandInHost::Mode::Embedded, data, assetsDir, error)) return false;
    for (const auto& [name, url] : host_.Running()) engine::Debug::Log("stand-in " + name + " at " + url);
    backend::Client::SetCurrent(std::make_shared<backend::Client>(
        backend::Endpoints::FromSettings(settings, host_.Url("backend"), host_.Url("operators"))));
    rooms::PhotonNetwork::SetServerUrl(host_.Url("rooms"));
    auto socialClient = std::make_shared<social::Client>(social::Endpoints::FromSettings(settings, host_.Url("social")));
    social::Client::SetCurrent(socialClient);
    SocialSignIn::SetCurrent(std::make_shared<DesktopSocialSignIn>(socialClient));
    InstallWalletLink(settings, data);
    return true;
}

void AppServices::InstallWalletLink(const services::Settings& settings, const std::filesystem::path& data) {
    // The Web3 backend's address comes from title data; its picture server's certificate from a file:
    // the embedded stand-in's own, or the one the settings name.
    auto web3 = std::make_shared<web3::Client>();
    std::string certificate = settings.Endpoint("web3").empty() ? (data / "standin-web3-pictures.pem").string() : "";
    settings.Read("web3", "picturesCertificate", certificate);
    if (!certificate.empty()) {
        std::ifstream in(certificate, std::ios::binary);
        std::stringstream pem;
        pem << in.rdbuf();
        web3->picturesCertificates = pem.str();
    }
    web3::Client::SetCurrent(web3);
    walletconnect::LinkSettings link;
    link.bridgeUrl = host_.Url("bridge");
    // The test wallet is offered only beside the embedded bridge; it sends to the test chain.
    if (settings.Endpoint("bridge").empty()) {
        link.testWalletKey = walletconnect::TestWallet::KeyFromSettings(settings);
        link.testWalletChainUrl = host_.Url("web3");
    }
    walletconnect::LinkSettings::SetCurrent(link);
    // Defaults go in first and the reads below may replace them. AwardableController falls back on
    // this rewardsContract when its own address is empty.
    web3::Deployment demo{host_.Url("web3"), web3::kDefaultAppId};
    settings.Read("web3", "appId", demo.appId);
    settings.Read("web3", "rewardsContract", demo.rewardsContract);
    web3::Deployment::SetCurrent(demo);
}

void AppServices::Stop() {
    SocialSignIn::SetCurrent(nullptr);
    social::Client::SetCurrent(nullptr);
    backend::Client::SetCurrent(nullptr);
    web3::Client::SetCurrent(nullptr);
    walletconnect::LinkSettings::SetCurrent({});
    web3::Deployment::SetCurrent({});
    host_.Stop();
}

}  // namespace app
