// The backend stand-ins made from the settings file, for services/standin_list.cpp.
#include "services/backend/operators_standin.h"
#include "services/backend/protocol.h"
#include "services/backend/standin.h"

namespace backend {

std::unique_ptr<services::StandIn> MakeBackendStandIn(const services::StandInContext& context, std::string& error) {
    const services::Settings& s = context.settings;
    StandInConfig config;
    config.host = context.host;
    config.port = context.port;
    config.titleSecret = context.titleSecret;
    config.titleId = kDefaultTitleId;
    std::string database = "standin-backend.db";
    std::string titleData = "Services/TitleData.json";
    const std::string section = "standins.backend";
    s.Read("backend", "titleId", config.titleId);
    s.Read(section, "database", database);
    s.Read(section, "titleData", titleData);
    s.Read(section, "sessionSeconds", config.sessionSeconds, 1, 365 * 24 * 3600);
    s.Read(section, "facebookGraphUrl", config.facebookGraphUrl);
    s.Read(section, "facebookAppId", config.facebookAppId);
    s.Read(section, "facebookAppToken", config.facebookAppToken);
    config.databasePath = (context.dataDir / database).string();
    config.titleDataPath = titleData.empty() ? std::string() : (context.assetsDir / titleData).string();
    return BackendStandIn::Start(config, error);
}

std::unique_ptr<services::StandIn> MakeOperatorsStandIn(const services::StandInContext& context, std::string& error) {
    OperatorsConfig config;
    config.host = context.host;
    config.port = context.port;
    config.titleSecret = context.titleSecret;
    auto backend = context.urls.find("backend");
    if (backend != context.urls.end()) config.backendUrl = backend->second;
    return OperatorsStandIn::Start(config, error);
}

}  // namespace backend
