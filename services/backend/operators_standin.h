// The stand-in of the operators' trusted server: it holds the title's secret, which the app never
// does, and answers `POST /GetUserAccountInfo` for the player of the caller's session ticket
// (X-Authorization), asking the backend's server interface. A body that names another player is refused.
#pragma once

#include <memory>
#include <string>

#include "services/common/http_standin.h"

namespace backend {

struct OperatorsConfig {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string backendUrl;   // where the backend's Server calls go
    std::string titleSecret;
};

class OperatorsStandIn : public services::HttpStandIn {
public:
    static std::unique_ptr<OperatorsStandIn> Start(const OperatorsConfig& config, std::string& error);
    ~OperatorsStandIn() override;

private:
    explicit OperatorsStandIn(OperatorsConfig config) : config_(std::move(config)) {}
    void Answer(const httplib::Request& req, httplib::Response& res) const;
    OperatorsConfig config_;
};

// Made from the settings' "standins.operators" section and the backend's URL.
std::unique_ptr<services::StandIn> MakeOperatorsStandIn(const services::StandInContext& context, std::string& error);

}  // namespace backend
