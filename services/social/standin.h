// The social sign-in stand-in: the consent dialog's calls, access tokens, the graph answers of the
// app's test users, their picture (a PNG), and the token check a backend makes server to server
// (services/social/protocol.h). The consent is given for the first test user. Tokens and consents
// are random, kept only as digests, expire, and are forgotten when the stand-in stops.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/common/http_standin.h"
#include "services/social/protocol.h"

namespace social {

struct TestUser {
    std::string id;  // graph id, digits
    std::string firstName;
    std::string name;
};

struct StandInConfig {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string appId = kDefaultAppId;
    std::string appName = "Puzzle Trio";
    std::string appSecret;        // empty: a random one for this run
    std::vector<TestUser> users;  // empty: one default user
    std::string picturePath;      // the PNG every user's picture answers with
    int tokenSeconds = 60 * 24 * 3600;
    int consentSeconds = 600;
};

class SocialStandIn : public services::HttpStandIn {
public:
    // nullptr with the reason when the picture or the port is not usable.
    static std::unique_ptr<SocialStandIn> Start(StandInConfig config, std::string& error);
    ~SocialStandIn() override;

    // "social.appId" and "social.appToken" (the app's id and secret, which a backend checks tokens with).
    void Share(std::map<std::string, std::string>& values) const override;
    std::string AppToken() const { return config_.appId + "|" + config_.appSecret; }
    const std::vector<TestUser>& users() const { return config_.users; }
    // Makes every token issued so far invalid (a user who signed out everywhere).
    void RevokeTokens();

private:
    explicit SocialStandIn(StandInConfig config) : config_(std::move(config)) {}
    struct Token {
        std::string userId;
        std::vector<std::string> scopes;
        int64_t issued = 0, expires = 0;  // unix seconds
    };
    struct Consent {
        std::string userId;
        std::vector<std::string> scopes;
        std::string state;
        int64_t expires = 0;
    };
    void AddRoutes();
    // The token named by the request's access_token, or nullptr (the reply then holds the error).
    std::optional<Token> Authorised(const httplib::Request& req, httplib::Response& res);
    const TestUser* User(const std::string& id) const;
    void ServePicture(const std::string& id, httplib::Response& res) const;
    nlohmann::json Fields(const TestUser& user, const std::string& fields, std::string& error) const;

    StandInConfig config_;
    std::string picture_;
    mutable std::mutex mutex_;
    std::map<std::string, Token> tokens_;      // by digest
    std::map<std::string, Consent> consents_;  // by digest
};

// Made from the settings' "standins.social" section and "social.appId".
std::unique_ptr<services::StandIn> MakeSocialStandIn(const services::StandInContext& context, std::string& error);

}  // namespace social
