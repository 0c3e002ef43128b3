#include "app/app_services.h"

#include "engine/core/log.h"
#include "engine/device/application.h"
#include "services/backend/client.h"

namespace app {

AppServices::~AppServices() { Stop(); }

bool AppServices::Start(const std::string& settingsFile, const std::filesystem::path& assetsDir, std::string& error) {
    bool named = !settingsFile.empty();
    std::filesystem::path path = named ? std::filesystem::path(settingsFile) : services::Settings::DefaultPath();
    std::optional<services::Settings> settings = services::Settings::Load(path, named, error);
    if (!settings) return false;
    const std::filesystem::path& data = engine::Application::persistentDataPath();
    if (!host_.Start(*settings, services::StandInHost::Mode::Embedded, data, assetsDir, error)) return false;
    for (const auto& [name, url] : host_.Running()) engine::Debug::Log("stand-in " + name + " at " + url);
    std::optional<backend::Endpoints> endpoints =
        backend::Endpoints::FromSettings(*settings, host_.Url("backend"), host_.Url("operators"), error);
    if (!endpoints) return false;
    backend::Client::SetCurrent(std::make_shared<backend::Client>(*endpoints));
    return true;
}

void AppServices::Stop() {
    backend::Client::SetCurrent(nullptr);
    host_.Stop();
}

}  // namespace app
