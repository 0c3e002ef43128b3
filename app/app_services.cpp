#include "app/app_services.h"

#include "accounts/signin/DesktopSocialSignIn.h"
#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "engine/device/application.h"
#include "services/backend/client.h"
#include "services/rooms/photon_network.h"
#include "services/social/client.h"

namespace app {

AppServices::~AppServices() { Stop(); }

bool AppServices::Start(const std::filesystem::path& assetsDir, std::string& error) {
    services::Settings settings(engine::Settings::Root());
    const std::filesystem::path& data = engine::Application::persistentDataPath();
    if (!host_.Start(settings, services::StandInHost::Mode::Embedded, data, assetsDir, error)) return false;
    for (const auto& [name, url] : host_.Running()) engine::Debug::Log("stand-in " + name + " at " + url);
    backend::Client::SetCurrent(std::make_shared<backend::Client>(
        backend::Endpoints::FromSettings(settings, host_.Url("backend"), host_.Url("operators"))));
    rooms::PhotonNetwork::SetServerUrl(host_.Url("rooms"));
    auto socialClient = std::make_shared<social::Client>(social::Endpoints::FromSettings(settings, host_.Url("social")));
    social::Client::SetCurrent(socialClient);
    SocialSignIn::SetCurrent(std::make_shared<DesktopSocialSignIn>(socialClient));
    return true;
}

void AppServices::Stop() {
    SocialSignIn::SetCurrent(nullptr);
    social::Client::SetCurrent(nullptr);
    backend::Client::SetCurrent(nullptr);
    host_.Stop();
}

}  // namespace app
