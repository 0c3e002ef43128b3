// The Web3 stand-in made from the settings file, for services/standin_list.cpp.
#include <fstream>

#include "services/walletconnect/test_wallet.h"
#include "services/web3/protocol.h"
#include "services/web3/standin.h"

namespace web3 {

std::unique_ptr<services::StandIn> MakeWeb3StandIn(const services::StandInContext& context, std::string& error) {
    const services::Settings& s = context.settings;
    const std::string section = "standins.web3";
    StandInConfig config;
    config.host = context.host;
    config.port = context.port;
    config.appId = kDefaultAppId;
    std::string database = "standin-web3.db", chain = "Services/Web3Chain.json", pictures = "Services/Thumbnails";
    std::string certificate = "standin-web3-pictures.pem";
    s.Read("web3", "appId", config.appId);
    s.Read(section, "database", database);
    s.Read(section, "chain", chain);
    s.Read(section, "pictures", pictures);
    s.Read(section, "picturesPort", config.picturesPort, 0, 65535);
    s.Read(section, "certificateFile", certificate);
    s.Read(section, "sessionSeconds", config.sessionSeconds, 1, 365 * 24 * 3600);
    s.Read(section, "nonceSeconds", config.nonceSeconds, 1, 24 * 3600);
    // The sign-in page signs in the same test wallet that the embedded bridge offers.
    config.browserWalletKey = walletconnect::TestWallet::KeyFromSettings(s);
    config.databasePath = (context.dataDir / database).string();
    config.chainPath = chain.empty() ? std::string() : (context.assetsDir / chain).string();
    config.picturesDir = pictures.empty() ? std::string() : (context.assetsDir / pictures).string();
    std::unique_ptr<Web3StandIn> standIn = Web3StandIn::Start(config, error);
    if (!standIn) return nullptr;
    // The picture server's certificate, for the app to trust (it is public; the key stays here).
    if (!standIn->PicturesCertificate().empty()) {
        std::ofstream out(context.dataDir / certificate, std::ios::binary | std::ios::trunc);
        out << standIn->PicturesCertificate();
        if (!out) {
            error = "cannot write the picture server's certificate to " + (context.dataDir / certificate).string();
            return nullptr;
        }
    }
    return standIn;
}

}  // namespace web3
