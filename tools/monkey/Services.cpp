#include "tools/monkey/Services.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "accounts/TokenMoments.h"
#include "accounts/signin/DesktopSocialSignIn.h"
#include "engine/data/resources.h"
#include "engine/data/settings.h"
#include "engine/net/http_client.h"
#include "services/backend/client.h"
#include "services/backend/standin.h"
#include "services/rooms/photon_network.h"
#include "services/social/client.h"
#include "services/walletconnect/link_settings.h"
#include "services/web3/client.h"
#include "services/web3/deployment.h"
#include "services/web3/protocol.h"

namespace monkey {
namespace {

constexpr const char* kUnreachable = "unreachable";

}  // namespace

Services::~Services() { Stop(); }

bool Services::Start(const std::filesystem::path& dataDir, std::string& error) {
    services::Settings settings(engine::Settings::Root());
    standinsDir_ = dataDir / "standins";
    if (!host_.Start(settings, services::StandInHost::Mode::Embedded, standinsDir_, engine::Resources::Root(), error))
        return false;
    if (auto* backend = dynamic_cast<backend::BackendStandIn*>(host_.Find("backend")))
        backend->SetClock([] { return engine::Clock::Get().UtcNow(); });
    // Answers that come within one frame reach the game in the order it asked, as in every replay.
    engine::net::HttpClient::Shared().SetAnswersInSendOrder(true);
    started_ = true;
    return true;
}

void Services::NewProcess() {
    if (!started_) return;
    services::Settings settings(engine::Settings::Root());
    backend::Client::SetCurrent(std::make_shared<backend::Client>(
        backend::Endpoints::FromSettings(settings, host_.Url("backend"), host_.Url("operators"))));
    // The social sign-in layer keeps its token in memory: a new process starts signed out of it.
    auto socialClient = std::make_shared<social::Client>(social::Endpoints::FromSettings(settings, host_.Url("social")));
    social::Client::SetCurrent(socialClient);
    SocialSignIn::SetCurrent(std::make_shared<DesktopSocialSignIn>(socialClient));
    // The Web3 backend answers over HTTP and is waited for; its picture server's certificate is the
    // embedded stand-in's.
    auto web3 = std::make_shared<web3::Client>();
    std::ifstream certificate(standinsDir_ / "standin-web3-pictures.pem", std::ios::binary);
    web3->picturesCertificates.assign(std::istreambuf_iterator<char>(certificate), {});
    web3::Client::SetCurrent(web3);
    web3::Deployment::SetCurrent({host_.Url("web3"), web3::kDefaultAppId});
    accounts::ConnectTokenMoments();
}

void Services::AfterReset() {
    // Room traffic cannot be waited for frame by frame, so the lobby's connection fails at once, on
    // the next frame, and a seed replays the same run; a loopback port answers after a varying
    // number of frames.
    rooms::PhotonNetwork::SetServerUrl(kUnreachable);
    // The wallet bridge's traffic is no more to be waited for: the wallet link fails at once too.
    walletconnect::LinkSettings link;
    link.bridgeUrl = kUnreachable;
    walletconnect::LinkSettings::SetCurrent(link);
}

bool Services::Settle(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (engine::net::HttpClient::Shared().InFlight() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

void Services::Stop() {
    if (!started_) return;
    SocialSignIn::SetCurrent(nullptr);
    social::Client::SetCurrent(nullptr);
    web3::Client::SetCurrent(nullptr);
    walletconnect::LinkSettings::SetCurrent({});
    web3::Deployment::SetCurrent({});
    engine::net::HttpClient::Shared().SetAnswersInSendOrder(false);
    backend::Client::SetCurrent(nullptr);
    host_.Stop();
    started_ = false;
}

}  // namespace monkey
