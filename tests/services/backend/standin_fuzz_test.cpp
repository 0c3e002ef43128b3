#include <gmock/gmock.h>

#include <random>

#include "backend_fixture.h"

namespace backend::test {
namespace {

// Bodies a broken or hostile client might send, for every call of the stand-in.
std::vector<std::string> HostileBodies(std::mt19937& random) {
    using nlohmann::json;
    // The 15 values cover each JSON type and the edges of the number ranges: 18446744073709551615
    // does not fit int64_t, INT64_MIN has no positive counterpart, and 1e308 fits a double but no
    // 64-bit integer.
    std::vector<json> values = {json(), true, -1, 0, 1e308, -1e308, json(18446744073709551615ull), json(INT64_MIN),
                                "", std::string(5000, 'x'), json::array(), json::array({1, "a", nullptr}),
                                json::object(), json{{"level", 3}}, "0x10"};
    std::vector<std::string> fields = {"TitleId", "CustomId", "CreateAccount", "AccessToken", "PlayFabId", "Keys",
                                       "Data", "KeysToRemove", "Permission", "FunctionName", "FunctionParameter",
                                       "CallId", "SessionTicket"};
    // Broken syntax comes first, then valid but very deep nesting, which can exhaust the stack of
    // code that recurses per level. The last one puts the depth inside Data, where it is met as a
    // field's value.
    std::vector<std::string> bodies = {"", "{", "}", "null", "[]", "\"text\"", "{\"Data\":", "{\"a\":1,}",
                                       std::string(20000, '[') + std::string(20000, ']'),
                                       "{\"Data\":{\"k\":" + std::string(3000, '[') + std::string(3000, ']') + "}}"};
    for (const std::string& field : fields)
        for (const json& value : values) bodies.push_back(json{{field, value}}.dump());
    // Each value is tried as the whole parameter and then under four names, so a function gets 15
    // * 5 = 75 bodies and the eight together 600.
    for (const char* function : {"InitAccount", "SetVIP", "AddVIPBonus", "CreditToken", "DebitToken",
                                 "RefillDailyToken", "StampOnlineTime", "StartServiceDay"})
        for (const json& value : values) {
            bodies.push_back(json{{"FunctionName", function}, {"FunctionParameter", value}}.dump());
            for (const char* name : {"level", "amount", "newVIP", "count"})
                bodies.push_back(json{{"FunctionName", function}, {"FunctionParameter", {{name, value}}}}.dump());
        }
    // The byte distribution uses int because the standard does not allow char as its type. A
    // length of 0 gives an empty body.
    std::uniform_int_distribution<int> byte(0, 255), length(0, 300);
    for (int i = 0; i < 200; ++i) {
        std::string noise(length(random), '\0');
        for (char& c : noise) c = static_cast<char>(byte(random));
        bodies.push_back(noise);
    }
    bodies.push_back(std::string(services::HttpStandIn::kMaxBody + 10, 'x'));
    return bodies;
}

TEST(StandInFuzzTest, EveryHostileBodyGetsAnErrorAnswerAndTheServerStaysUp) {
    engine::testing::Harness h;
    StandIns standIns;
    auto client = standIns.NewClient();
    std::string id = SignIn(h, *client, "guest-fuzz");

    httplib::Client direct(standIns.backend().Url());
    auto login = direct.Post("/Client/LoginWithCustomID",
                             nlohmann::json{{"TitleId", kDefaultTitleId}, {"CustomId", "guest-fuzz"}}.dump(), "application/json");
    ASSERT_TRUE(login);
    std::string ticket = nlohmann::json::parse(login->body)["data"]["SessionTicket"];

    // The fixed seed repeats the same noise on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(2026);
    std::vector<std::string> calls = {"/Client/LoginWithCustomID", "/Client/LoginWithFacebook", "/Client/GetPlayerProfile",
                                      "/Client/GetUserData",       "/Client/UpdateUserData",    "/Client/GetTitleData",
                                      "/Client/GetTime",           "/Client/ExecuteCloudScript", "/Server/GetUserAccountInfo",
                                      "/Server/AuthenticateSessionTicket"};
    httplib::Client trusted(standIns.operators().Url());
    int sent = 0;
    for (const std::string& body : HostileBodies(random)) {
        for (const std::string& call : calls) {
            // Both headers go with each call, so player calls and server calls alike get past
            // their access check and the body decides the outcome.
            httplib::Headers headers = {{kSessionHeader, ticket}, {kSecretHeader, kSecret}};
            auto answer = direct.Post(call, headers, body, "application/json");
            ASSERT_TRUE(answer) << call << " did not answer";
            // 500 is not accepted, so an internal failure counts as a test failure even though the
            // server answered.
            ASSERT_THAT(answer->status, ::testing::AnyOf(200, 400, 401, 403, 404, 413)) << call << " " << body.substr(0, 80);
            if (answer->status != 200) {
                // With exceptions turned off, text that is not JSON gives a discarded value, for
                // which is_object is false, so the assertion reports it.
                nlohmann::json envelope = nlohmann::json::parse(answer->body, nullptr, false);
                ASSERT_TRUE(envelope.is_object() && envelope.contains("error")) << call << " " << answer->body;
            }
            ++sent;
        }
        auto account = trusted.Post("/GetUserAccountInfo", {{kSessionHeader, ticket}}, body, "application/json");
        ASSERT_TRUE(account);
        ASSERT_THAT(account->status, ::testing::AnyOf(200, 400, 403, 413));
    }
    // With 1006 bodies and 10 calls this is 10,060; the bound catches a body list that has become
    // nearly empty.
    EXPECT_GT(sent, 1000);

    // Whatever was thrown at it, the economy is what the functions made of it and the server still serves.
    Outcome<UserDataResult> read;
    client->GetUserData("", {}, {}, read.Done(), read.Fail());
    ASSERT_TRUE(read.Await(h));
    ASSERT_TRUE(read.value);
    for (const auto& [key, record] : read.value->Data) {
        // Keys that players may write can hold whatever UpdateUserData stored, and OnlineTime is
        // left out of the amount check.
        if (!IsServerKey(key) || key == "OnlineTime") continue;
        EXPECT_TRUE(ReadAmountText(record.Value)) << key << "=" << record.Value;
    }
}

}  // namespace
}  // namespace backend::test
