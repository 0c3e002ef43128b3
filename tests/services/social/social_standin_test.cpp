#include <gmock/gmock.h>

#include "tests/services/standins_fixture.h"

namespace social {
namespace {

using ::testing::HasSubstr;

// Fixes the error type to this namespace's Error, so the tests name just the value type.
template <class T>
using Result = backend::test::Outcome<T, Error>;

class SocialTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(all.started()); }
    // On failure this records a test failure and returns an empty consent, which spares the
    // callers from reading an optional that has no value.
    Consent AskConsent(const std::string& state = "state-1") {
        Result<Consent> consent;
        client->RequestConsent(KnownPermissions(), state, {}, consent.Done(), consent.Fail());
        EXPECT_TRUE(consent.Await(h));
        EXPECT_TRUE(consent.value) << (consent.error ? consent.error->message : "");
        return consent.value.value_or(Consent{});
    }
    // Hands back the whole outcome because some tests expect an error. The callbacks point at the
    // local result, so it has to be awaited before the function returns.
    Result<AccessToken> Confirm(const Consent& consent, const std::string& state = "state-1") {
        Result<AccessToken> token;
        client->Confirm(consent, state, {}, token.Done(), token.Fail());
        EXPECT_TRUE(token.Await(h));
        return token;
    }
    std::string SignIn() {
        Result<AccessToken> token = Confirm(AskConsent());
        EXPECT_TRUE(token.value);
        return token.value ? token.value->TokenString : "";
    }
    Result<Answer> Graph(const std::string& query, const std::string& token) {
        Result<Answer> answer;
        client->Graph(query, token, {}, answer.Done(), answer.Fail());
        EXPECT_TRUE(answer.Await(h));
        return answer;
    }

    engine::testing::Harness h;
    services::test::AllStandIns all;
    std::shared_ptr<Client> client = all.NewSocialClient();
};

TEST_F(SocialTest, AConsentGivesATokenForTheTestUserThatTheGraphAnswersFor) {
    Result<AppInfo> app;
    client->GetApp({}, app.Done(), app.Fail());
    ASSERT_TRUE(app.Await(h));
    ASSERT_TRUE(app.value);
    EXPECT_EQ(app.value->name, "Puzzle Trio");

    Consent consent = AskConsent();
    EXPECT_EQ(consent.firstName, "Alex");
    EXPECT_EQ(consent.scopes, KnownPermissions());
    Result<AccessToken> token = Confirm(consent);
    ASSERT_TRUE(token.value);
    EXPECT_EQ(token.value->UserId, consent.userId);
    EXPECT_EQ(token.value->Permissions, KnownPermissions());

    Result<Answer> name = Graph("me?fields=first_name", token.value->TokenString);
    ASSERT_TRUE(name.value);
    // The id comes back although the query asked for first_name alone.
    EXPECT_EQ(nlohmann::json::parse(name.value->body), (nlohmann::json{{"first_name", "Alex"}, {"id", consent.userId}}));

    // This query starts with a slash and the one above does not; both forms must work.
    Result<Answer> picture = Graph("/me?fields=picture.width(200).height(200)", token.value->TokenString);
    ASSERT_TRUE(picture.value);
    nlohmann::json data = nlohmann::json::parse(picture.value->body)["picture"]["data"];
    EXPECT_EQ(data["width"], 200);
    EXPECT_EQ(data["height"], 200);
    Result<Answer> png;
    // The address comes out of the picture answer, and no token is handed over with it.
    client->Download(data["url"], {}, png.Done(), png.Fail());
    ASSERT_TRUE(png.Await(h));
    ASSERT_TRUE(png.value);
    EXPECT_EQ(png.value->status, 200);
    EXPECT_EQ(png.value->contentType, "image/png");
    // A PNG file begins with the byte 0x89 followed by the letters PNG. The escape ends at P,
    // which is not a hex digit.
    EXPECT_TRUE(png.value->body.starts_with("\x89PNG"));

    // The second way to ask for a picture, by user id. It returns the same bytes even though it
    // asks for 92 and not 200.
    Result<Answer> square = Graph("/" + consent.userId + "/picture?type=square&height=92&width=92", token.value->TokenString);
    ASSERT_TRUE(square.value);
    EXPECT_EQ(square.value->body, png.value->body);
}

TEST_F(SocialTest, AConsentIsUsedOnceAndOnlyWithItsState) {
    Consent consent = AskConsent("mine");
    // The failed try with the wrong state must not use the consent up: the right state still works
    // after it, and the attempt after that is refused.
    Result<AccessToken> wrongState = Confirm(consent, "theirs");
    EXPECT_TRUE(wrongState.error);
    EXPECT_TRUE(Confirm(consent, "mine").value);
    Result<AccessToken> again = Confirm(consent, "mine");
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->httpStatus, 400);
}

TEST_F(SocialTest, RefusalsCarryTheGraphError) {
    struct Case {
        const char* name;
        std::string query;
        std::string token;
        int code;
    };
    // A real token is needed so that the unknown field is refused for the field and not for the
    // token.
    std::string token = SignIn();
    for (const Case& c : std::vector<Case>{
             {"no token", "me?fields=first_name", "", kInvalidToken},
             {"made-up token", "me?fields=first_name", "0123456789abcdef", kInvalidToken},
             {"unknown field", "me?fields=password", token, kInvalidParameter},
             {"picture without a token", "/100000000000001/picture", "", kInvalidToken},
         }) {
        SCOPED_TRACE(c.name);
        Result<Answer> answer = Graph(c.query, c.token);
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->code, c.code);
        EXPECT_EQ(answer.error->httpStatus, 400);
        // Error messages may end up in logs, so the real token must not appear in them.
        EXPECT_THAT(answer.error->message, ::testing::Not(HasSubstr(token)));
    }
    Result<Consent> unknownScope;
    // One unknown scope is enough to refuse the whole list.
    client->RequestConsent({"public_profile", "read_mailbox"}, "s", {}, unknownScope.Done(), unknownScope.Fail());
    ASSERT_TRUE(unknownScope.Await(h));
    EXPECT_TRUE(unknownScope.error);

    // Copies the working endpoints and changes the app id alone, so the refusal can be put down to
    // that.
    Endpoints other = client->endpoints();
    other.appId = "123";
    Client otherApp(other, &all.http());
    Result<Consent> unknownApp;
    otherApp.RequestConsent(KnownPermissions(), "s", {}, unknownApp.Done(), unknownApp.Fail());
    ASSERT_TRUE(unknownApp.Await(h));
    ASSERT_TRUE(unknownApp.error);
    EXPECT_EQ(unknownApp.error->code, kUnknownApp);
}

// The backend checks a token server to server, with the app's secret token.
TEST_F(SocialTest, TheTokenCheckNeedsTheAppTokenAndKnowsRevokedTokens) {
    std::string token = SignIn();
    httplib::Client graph(all.Url("social"));
    // Without an answer this gives status 0 and a null value, and a body that is no JSON does not
    // throw, so the checks fail in the ordinary way.
    auto check = [&](const std::string& appToken) {
        auto answer = graph.Get("/debug_token", httplib::Params{{"input_token", token}, {"access_token", appToken}},
                                httplib::Headers{});
        EXPECT_TRUE(answer);
        return answer ? std::make_pair(answer->status, nlohmann::json::parse(answer->body, nullptr, false))
                      : std::make_pair(0, nlohmann::json());
    };
    auto [status, valid] = check(all.social().AppToken());
    EXPECT_EQ(status, 200);
    EXPECT_EQ(valid["data"]["is_valid"], true);
    EXPECT_EQ(valid["data"]["app_id"], kDefaultAppId);
    EXPECT_EQ(valid["data"]["user_id"], "100000000000001");
    // The app id is right and just the part after the bar is wrong, which must be enough for a
    // 400.
    EXPECT_EQ(check(std::string(kDefaultAppId) + "|guessed").first, 400);
    all.social().RevokeTokens();
    // A revoked token is reported as not valid in the answer's data, unlike a wrong app token,
    // which fails the request itself.
    EXPECT_EQ(check(all.social().AppToken()).second["data"]["is_valid"], false);
}

TEST_F(SocialTest, TheBackendSignsInOnlyWithATokenTheSocialServiceConfirms) {
    std::shared_ptr<backend::Client> backendClient = all.NewBackendClient();
    auto login = [&](const std::string& token) {
        backend::test::Outcome<backend::LoginResult> outcome;
        backendClient->LoginWithFacebook(token, true, {}, outcome.Done(), outcome.Fail());
        EXPECT_TRUE(outcome.Await(h));
        return outcome;
    };
    std::string token = SignIn();
    auto first = login(token);
    ASSERT_TRUE(first.value) << first.error->Report();
    EXPECT_TRUE(first.value->NewlyCreated);
    // Signs in with a token from a new consent of the same test user. Getting the same PlayFabId
    // shows that the account belongs to the user and not to the token.
    auto second = login(SignIn());
    ASSERT_TRUE(second.value);
    EXPECT_EQ(second.value->PlayFabId, first.value->PlayFabId);
    EXPECT_FALSE(second.value->NewlyCreated);
    all.social().RevokeTokens();
    // This token was accepted a moment ago. Its refusal now shows that the backend does not rely
    // on an earlier confirmation.
    auto revoked = login(token);
    ASSERT_TRUE(revoked.error);
    EXPECT_EQ(revoked.error->error, "FacebookAPIError");
}

}  // namespace
}  // namespace social
