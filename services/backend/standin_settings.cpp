// The backend stand-ins made from the settings file, for services/standin_list.cpp.
#include <fstream>
#include <sstream>

#include "services/backend/operators_standin.h"
#include "services/backend/protocol.h"
#include "services/backend/standin.h"
#include "services/web3/protocol.h"

namespace backend {

// Values are layered: a built-in default or a value that the context passes on comes first, and
// the settings are read over it, so moving a Read above its fallback would let the fallback win.
// Returns what Start gives, with the reason in `error` on failure.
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
    // The bounds run from one second to 365 days (31,536,000 seconds), which still fits an int.
    s.Read(section, "sessionSeconds", config.sessionSeconds, 1, 365 * 24 * 3600);
    // A social stand-in of the same host checks the tokens unless the settings name another service.
    auto shared = [&](const std::string& name) {
        auto it = context.values.find(name);
        return it == context.values.end() ? std::string() : it->second;
    };
    if (auto social = context.urls.find("social"); social != context.urls.end()) config.facebookGraphUrl = social->second;
    config.facebookAppId = shared("social.appId");
    config.facebookAppToken = shared("social.appToken");
    s.Read(section, "facebookGraphUrl", config.facebookGraphUrl);
    s.Read(section, "facebookAppId", config.facebookAppId);
    s.Read(section, "facebookAppToken", config.facebookAppToken);
    auto web3 = context.urls.find("web3");
    // Without a "web3" address the check's url stays empty, and CheckWalletLevel then answers with
    // a reason instead of a level.
    if (web3 != context.urls.end()) {
        config.web3.url = web3->second;
        config.titleFills["server"] = web3->second;
    }
    config.web3.appId = web3::kDefaultAppId;
    s.Read("web3", "appId", config.web3.appId);
    // Copied only after the settings are read, so the app id given out as title data is the one
    // the wallet check sends.
    config.titleFills["serverId"] = config.web3.appId;
    config.databasePath = (context.dataDir / database).string();
    // An empty setting has to stay empty, because that means no seed; joined to the assets folder
    // it would name the folder itself.
    config.titleDataPath = titleData.empty() ? std::string() : (context.assetsDir / titleData).string();
    return BackendStandIn::Start(config, error);
}

// Layers its values as MakeBackendStandIn does, but can fail before Start, when a certificate file
// is named that cannot be read.
std::unique_ptr<services::StandIn> MakeOperatorsStandIn(const services::StandInContext& context, std::string& error) {
    const services::Settings& s = context.settings;
    OperatorsConfig config;
    config.host = context.host;
    config.port = context.port;
    config.titleSecret = context.titleSecret;
    auto backend = context.urls.find("backend");
    if (backend != context.urls.end()) config.backendUrl = backend->second;

    // The withdraw desk mails through the mail stand-in of the same host unless the settings name a server.
    mail::DeskConfig& desk = config.withdraw;
    auto shared = [&](const char* name) {
        auto it = context.values.find(name);
        return it == context.values.end() ? std::string() : it->second;
    };
    if (auto mailServer = context.urls.find("mail"); mailServer != context.urls.end()) desk.smtp.url = mailServer->second;
    desk.smtp.user = shared("mail.user");
    desk.smtp.password = shared("mail.password");
    desk.smtp.trustedCertificates = shared("mail.certificate");
    desk.to = "withdrawals@puzzle-trio.test";
    const std::string section = "standins.operators.mail";
    std::string certificateFile;
    s.Read(section, "url", desk.smtp.url);
    s.Read(section, "user", desk.smtp.user);
    s.Read(section, "password", desk.smtp.password);
    s.Read(section, "to", desk.to);
    s.Read(section, "certificateFile", certificateFile);
    // The sender falls back to the mail user, so this line has to follow the Read that may replace
    // that user.
    desk.from = desk.smtp.user;
    s.Read(section, "from", desk.from);
    // A named file takes the place of the certificate from the context. Its path is used as given,
    // not joined to the data folder, so a relative one depends on the working directory.
    if (!certificateFile.empty()) {
        std::ifstream in(certificateFile, std::ios::binary);
        std::stringstream pem;
        pem << in.rdbuf();
        // A file that does not open leaves `in` failed, and the start stops here with the reason
        // rather than going on with the other certificate.
        if (!in) {
            error = "cannot read the mail server's certificate " + certificateFile;
            return nullptr;
        }
        desk.smtp.trustedCertificates = pem.str();
    }
    desk.ledger = context.dataDir / "standin-operators.db";
    return OperatorsStandIn::Start(config, error);
}

}  // namespace backend
