// The scene's connection to the Web3 backend: its server address and application id (set from
// title data by the wallet manager) and the app's description that a wallet shows when it links.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "services/walletconnect/messages.h"

class MoralisController : public engine::Component {
public:
    COMPONENT_TYPE(MoralisController)
    void Bind(engine::Fields& f) override;

    std::string MoralisServerURI;
    std::string ApplicationId;
    // The app as the wallet shows it.
    std::string Name, Description, Url;
    std::vector<std::string> Icons;

    // Initialises the Web3 client with the address and id; `done` learns whether the server answered.
    void Initialize(std::function<void(bool)> done);
    walletconnect::PeerMeta Meta() const { return {Name, Description, Url, Icons}; }
};
