// The stand-in of the operators' trusted server: it holds the title's secret, which the app never
// does, and answers for the player of the caller's session ticket (X-Authorization), asking the
// backend's server interface:
//   POST /GetUserAccountInfo  the player's account information; a body naming another player is refused;
//   POST /Withdraw            a withdraw request (services/mail/withdraw_desk.h), when a mail server is set.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/common/http_standin.h"
#include "services/mail/withdraw_desk.h"

namespace backend {

struct OperatorsConfig {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string backendUrl;   // where the backend's Server calls go
    std::string titleSecret;
    // The withdraw desk; without a mail server address withdraw requests are refused.
    mail::DeskConfig withdraw;
};

class OperatorsStandIn : public services::HttpStandIn {
public:
    static std::unique_ptr<OperatorsStandIn> Start(const OperatorsConfig& config, std::string& error);
    ~OperatorsStandIn() override;

private:
    explicit OperatorsStandIn(OperatorsConfig config) : config_(std::move(config)) {}
    // The account information of the ticket's player, or nullopt with the refusal written to `res`.
    std::optional<nlohmann::json> Authenticate(const httplib::Request& req, httplib::Response& res) const;
    void Answer(const httplib::Request& req, httplib::Response& res) const;
    void Withdraw(const httplib::Request& req, httplib::Response& res) const;
    std::optional<nlohmann::json> ServerFunction(const std::string& player, const char* function,
                                                 const nlohmann::json& parameter, const std::string& callId,
                                                 std::string& error) const;
    OperatorsConfig config_;
    std::unique_ptr<mail::WithdrawDesk> desk_;
};

// Made from the settings' "standins.operators" section, the backend's URL and, for withdrawals, the
// mail server: "standins.operators.mail" {url, user, password, from, to, certificateFile}, or the mail
// stand-in of the same host.
std::unique_ptr<services::StandIn> MakeOperatorsStandIn(const services::StandInContext& context, std::string& error);

}  // namespace backend
