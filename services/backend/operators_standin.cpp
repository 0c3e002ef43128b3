#include "services/backend/operators_standin.h"

#include <nlohmann/json.hpp>

#include "services/backend/protocol.h"

namespace backend {

namespace {
using nlohmann::json;

void Reply(httplib::Response& res, long status, const std::string& body) {
    res.status = static_cast<int>(status);
    res.set_content(body, "application/json");
}
}  // namespace

OperatorsStandIn::~OperatorsStandIn() { Stop(); }

std::unique_ptr<OperatorsStandIn> OperatorsStandIn::Start(const OperatorsConfig& config, std::string& error) {
    if (config.backendUrl.empty()) {
        error = "the operators' server needs the backend's address";
        return nullptr;
    }
    std::unique_ptr<OperatorsStandIn> standIn(new OperatorsStandIn(config));
    OperatorsStandIn* self = standIn.get();
    standIn->server().Post("/GetUserAccountInfo",
                           [self](const httplib::Request& req, httplib::Response& res) { self->Answer(req, res); });
    if (!standIn->Listen(config.host, config.port, error)) return nullptr;
    return standIn;
}

void OperatorsStandIn::Answer(const httplib::Request& req, httplib::Response& res) const {
    json body = json::parse(req.body, nullptr, false);
    if (!body.is_object()) return Reply(res, 400, ErrorBody(400, "InvalidParams", 1000, "the body must be a JSON object"));
    std::string ticket = req.get_header_value(kSessionHeader);
    if (ticket.empty()) return Reply(res, 401, ErrorBody(401, "NotAuthenticated", 1074, "no session ticket"));

    httplib::Client backendServer(config_.backendUrl);
    backendServer.set_connection_timeout(5);
    backendServer.set_read_timeout(5);
    httplib::Headers headers = {{kSecretHeader, config_.titleSecret}};
    auto answer = backendServer.Post("/Server/AuthenticateSessionTicket", headers, json{{"SessionTicket", ticket}}.dump(),
                                     "application/json");
    if (!answer) return Reply(res, 502, ErrorBody(502, "ServiceUnavailable", 1123, "the backend did not answer"));
    if (answer->status != 200) return Reply(res, answer->status, answer->body);
    json reply = json::parse(answer->body, nullptr, false);
    const json* info = reply.is_object() && reply.contains("data") && reply["data"].is_object() &&
                               reply["data"].contains("UserInfo")
                           ? &reply["data"]["UserInfo"]
                           : nullptr;
    if (!info || !info->is_object() || !info->contains("PlayFabId"))
        return Reply(res, 502, ErrorBody(502, "ServiceUnavailable", 1123, "the backend's answer is malformed"));
    // The player comes from the ticket; naming someone else is refused, not answered.
    auto named = body.find("PlayFabId");
    if (named != body.end() && !named->is_null() && (!named->is_string() || *named != (*info)["PlayFabId"]))
        return Reply(res, 403, ErrorBody(403, "NotAuthorized", 1089, "a player may only read their own account"));
    Reply(res, 200, OkBody(json{{"UserInfo", *info}}));
}

}  // namespace backend
