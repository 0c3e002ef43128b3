/*
 * Answers HTTP requests for a player by asking the backend who the session ticket belongs to, so
 * the player's identity comes from the ticket and not from the body. Start wires the two routes
 * and, when a mail server is set, the withdraw desk, and listens last. Both handlers go through
 * Authenticate, which writes the refusal itself when it returns nothing. The desk reaches the
 * player's balance through ServerFunction, which calls the backend with the title's secret.
 */
#include "services/backend/operators_standin.h"

#include "services/backend/protocol.h"

namespace backend {

namespace {
using nlohmann::json;

void Reply(httplib::Response& res, long status, const std::string& body) {
    res.status = static_cast<int>(status);
    res.set_content(body, "application/json");
}
}  // namespace

// Stops the server while `desk_` and `config_` still exist; the base class is destroyed after
// them, and the handlers use both.
OperatorsStandIn::~OperatorsStandIn() { Stop(); }

std::unique_ptr<OperatorsStandIn> OperatorsStandIn::Start(const OperatorsConfig& config, std::string& error) {
    if (config.backendUrl.empty()) {
        error = "the operators' server needs the backend's address";
        return nullptr;
    }
    std::unique_ptr<OperatorsStandIn> standIn(new OperatorsStandIn(config));
    // The routes and the desk keep this raw pointer. It stays valid when the unique_ptr is moved
    // to the caller, since the object itself does not move.
    OperatorsStandIn* self = standIn.get();
    if (!config.withdraw.smtp.url.empty()) {
        standIn->desk_ = mail::WithdrawDesk::Open(
            config.withdraw,
            [self](const std::string& player, const char* function, const json& parameter, const std::string& callId,
                   std::string& why) { return self->ServerFunction(player, function, parameter, callId, why); },
            error);
        // A desk that was configured but cannot open fails the whole start, instead of running
        // with withdrawals quietly off.
        if (!standIn->desk_) return nullptr;
    }
    standIn->server().Post("/GetUserAccountInfo",
                           [self](const httplib::Request& req, httplib::Response& res) { self->Answer(req, res); });
    standIn->server().Post("/Withdraw",
                           [self](const httplib::Request& req, httplib::Response& res) { self->Withdraw(req, res); });
    // Last, so no request can arrive before the routes and the desk are in place.
    if (!standIn->Listen(config.host, config.port, error)) return nullptr;
    return standIn;
}

std::optional<json> OperatorsStandIn::Authenticate(const httplib::Request& req, httplib::Response& res) const {
    std::string ticket = req.get_header_value(kSessionHeader);
    if (ticket.empty()) {
        Reply(res, 401, ErrorBody(401, "NotAuthenticated", 1074, "no session ticket"));
        return std::nullopt;
    }
    // A client per request, so handlers running at the same time share no connection.
    httplib::Client backendServer(config_.backendUrl);
    backendServer.set_connection_timeout(5);
    backendServer.set_read_timeout(5);
    httplib::Headers headers = {{kSecretHeader, config_.titleSecret}};
    auto answer = backendServer.Post("/Server/AuthenticateSessionTicket", headers, json{{"SessionTicket", ticket}}.dump(),
                                     "application/json");
    if (!answer) {
        Reply(res, 502, ErrorBody(502, "ServiceUnavailable", 1123, "the backend did not answer"));
        return std::nullopt;
    }
    // The backend's own refusal is passed on with its status and body, so the caller sees why the
    // ticket was turned down.
    if (answer->status != 200) {
        Reply(res, answer->status, answer->body);
        return std::nullopt;
    }
    // Parsing without exceptions gives a discarded value on bad JSON, which is not an object and
    // so ends in the 502 below.
    json reply = json::parse(answer->body, nullptr, false);
    const json* info = reply.is_object() && reply.contains("data") && reply["data"].is_object() &&
                               reply["data"].contains("UserInfo")
                           ? &reply["data"]["UserInfo"]
                           : nullptr;
    // Callers read PlayFabId as a string without checking, so its presence and type are settled
    // here.
    if (!info || !info->is_object() || !info->contains("PlayFabId") || !(*info)["PlayFabId"].is_string()) {
        Reply(res, 502, ErrorBody(502, "ServiceUnavailable", 1123, "the backend's answer is malformed"));
        return std::nullopt;
    }
    return *info;
}

void OperatorsStandIn::Answer(const httplib::Request& req, httplib::Response& res) const {
    json body = json::parse(req.body, nullptr, false);
    if (!body.is_object()) return Reply(res, 400, ErrorBody(400, "InvalidParams", 1000, "the body must be a JSON object"));
    std::optional<json> info = Authenticate(req, res);
    if (!info) return;
    // The player comes from the ticket; naming someone else is refused, not answered.
    auto named = body.find("PlayFabId");
    // An absent or null PlayFabId means the ticket's own player. A number or another player's id
    // gets 403.
    if (named != body.end() && !named->is_null() && (!named->is_string() || *named != (*info)["PlayFabId"]))
        return Reply(res, 403, ErrorBody(403, "NotAuthorized", 1089, "a player may only read their own account"));
    Reply(res, 200, OkBody(json{{"UserInfo", *info}}));
}

void OperatorsStandIn::Withdraw(const httplib::Request& req, httplib::Response& res) const {
    json body = json::parse(req.body, nullptr, false);
    if (!body.is_object()) return Reply(res, 400, ErrorBody(400, "InvalidParams", 1000, "the body must be a JSON object"));
    // Comes before Authenticate, so a server without a desk answers 503 without troubling the
    // backend.
    if (!desk_) return Reply(res, 503, ErrorBody(503, "ServiceUnavailable", 1123, "withdrawals are not set up"));
    std::optional<json> info = Authenticate(req, res);
    if (!info) return;
    mail::DeskReply reply = desk_->Request((*info)["PlayFabId"].get<std::string>(), body);
    Reply(res, reply.status, reply.body);
}

// Runs one function for the desk and returns its FunctionResult, or nullopt with a short reason in
// `error`. A result may still say "Debited": false; that counts as an answer here and is left to
// the desk to read.
std::optional<json> OperatorsStandIn::ServerFunction(const std::string& player, const char* function,
                                                     const json& parameter, const std::string& callId,
                                                     std::string& error) const {
    httplib::Client backendServer(config_.backendUrl);
    backendServer.set_connection_timeout(5);
    backendServer.set_read_timeout(10);
    httplib::Headers headers = {{kSecretHeader, config_.titleSecret}};
    json body = {{"PlayFabId", player}, {"FunctionName", function}, {"FunctionParameter", parameter}, {"CallId", callId}};
    auto answer = backendServer.Post("/Server/ExecuteCloudScript", headers, body.dump(), "application/json");
    if (!answer || answer->status != 200) {
        error = answer ? "the backend refused the call" : "the backend did not answer";
        return std::nullopt;
    }
    json reply = json::parse(answer->body, nullptr, false);
    const json* data = reply.is_object() && reply.contains("data") && reply["data"].is_object() ? &reply["data"] : nullptr;
    // A 200 only means the call arrived: a function that failed is reported by an Error member
    // inside the data.
    if (!data || data->contains("Error") || !data->contains("FunctionResult") || !(*data)["FunctionResult"].is_object()) {
        error = "the backend's function failed";
        return std::nullopt;
    }
    return (*data)["FunctionResult"];
}

}  // namespace backend
