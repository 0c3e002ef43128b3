#include <gmock/gmock.h>

#include "backend_fixture.h"

namespace backend::test {
namespace {

using engine::testing::Harness;
using ::testing::HasSubstr;
using ::testing::Not;

class BackendTest : public ::testing::Test {
protected:
    Harness h;
    StandIns standIns;
    std::shared_ptr<Client> client = standIns.NewClient();

    // A failed read marks the test as failed but still returns, with an empty result. ASSERT
    // macros cannot be used in a function that returns a value, so callers go on and may report
    // follow-up failures.
    UserDataResult Read(Client& c, std::vector<std::string> keys = {}) {
        Outcome<UserDataResult> read;
        c.GetUserData("", keys, {}, read.Done(), read.Fail());
        EXPECT_TRUE(read.Await(h));
        EXPECT_TRUE(read.value) << (read.error ? read.error->Report() : "");
        return read.value.value_or(UserDataResult{});
    }
    // The counterpart of Read for writes that must fail. If the write is accepted, the test fails
    // here and a default Error comes back, so callers can read its fields without testing the
    // optional.
    Error Refused(Client& c, const std::map<std::string, std::string>& data) {
        Outcome<int64_t> write;
        c.UpdateUserData(data, "", {}, write.Done(), write.Fail());
        EXPECT_TRUE(write.Await(h));
        EXPECT_TRUE(write.error);
        return write.error.value_or(Error{});
    }
    nlohmann::json Function(Client& c, const char* name, nlohmann::json parameter = nlohmann::json::object()) {
        return CallFunction(h, c, name, std::move(parameter));
    }
};

TEST_F(BackendTest, GuestSignInMakesTheAccountOnceAndFindsItAgain) {
    Outcome<LoginResult> first, again, unknown;
    client->LoginWithCustomID("guest-secret-1", true, {}, first.Done(), first.Fail());
    ASSERT_TRUE(first.Await(h));
    ASSERT_TRUE(first.value);
    EXPECT_TRUE(first.value->NewlyCreated);
    EXPECT_EQ(first.value->PlayFabId.size(), 16u);
    EXPECT_TRUE(client->LoggedIn());

    // A second client has no session of its own, so getting the same id back shows that the
    // account is kept by the service and not by the first client.
    auto other = standIns.NewClient();
    // The flag is now false: a known id still signs in, while an unknown one ends in
    // AccountNotFound instead of a new account. Both calls are under way together, each with its
    // own Outcome.
    other->LoginWithCustomID("guest-secret-1", false, {}, again.Done(), again.Fail());
    other->LoginWithCustomID("never-seen", false, {}, unknown.Done(), unknown.Fail());
    ASSERT_TRUE(again.Await(h) && unknown.Await(h));
    ASSERT_TRUE(again.value);
    EXPECT_FALSE(again.value->NewlyCreated);
    EXPECT_EQ(again.value->PlayFabId, first.value->PlayFabId);
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->error, "AccountNotFound");
}

TEST_F(BackendTest, CredentialsAndTicketsAreKeptOnlyAsDigests) {
    SignIn(h, *client, "guest-secret-visible");
    std::string db = (standIns.dir() / "backend.db").string();
    std::string bytes;
    // SQLite can hold recent writes in a "-wal" file beside the database, so searching the main
    // file alone could miss them. A file that does not exist adds nothing to bytes.
    for (auto suffix : {"", "-wal"}) {
        std::ifstream in(db + suffix, std::ios::binary);
        bytes += std::string(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_THAT(bytes, Not(HasSubstr("guest-secret-visible")));
}

TEST_F(BackendTest, CallsWithoutAValidSessionAreRefused) {
    Outcome<engine::DateTime> time;
    // The trailing underscore is needed because unsigned is a keyword.
    Outcome<UserDataResult> unsigned_;
    client->GetTime({}, time.Done(), time.Fail());
    client->GetUserData("", {}, {}, unsigned_.Done(), unsigned_.Fail());
    ASSERT_TRUE(time.Await(h) && unsigned_.Await(h));
    EXPECT_TRUE(time.error);  // every call but the logins needs a session
    ASSERT_TRUE(unsigned_.error);
    EXPECT_EQ(unsigned_.error->error, "NotAuthenticated");
    // Exactly one callback may run for a call; a refusal reported twice would give 2 here.
    EXPECT_EQ(unsigned_.answers, 1);

    // The clock is set before the sign-in so that the start of the session is known. The Read at
    // the same instant has to succeed, which leaves the passing of 86,401 seconds as the reason
    // for the later refusal.
    standIns.SetTime(engine::DateTime::Make(2026, 12, 17, 12, 0, 0));
    SignIn(h, *client, "guest-a");
    Read(*client);
    standIns.SetTime(engine::DateTime::Make(2026, 12, 18, 12, 0, 1));  // past the 24 h session
    Outcome<UserDataResult> expired;
    client->GetUserData("", {}, {}, expired.Done(), expired.Fail());
    ASSERT_TRUE(expired.Await(h));
    ASSERT_TRUE(expired.error);
    EXPECT_EQ(expired.error->error, "NotAuthenticated");
}

TEST_F(BackendTest, UserDataRoundTripsAndTheEconomyKeysAreServerOnly) {
    SignIn(h, *client, "guest-a");
    Outcome<int64_t> write;
    client->UpdateUserData({{"Nickname", "Ann"}, {"Note", "x"}}, "Public", {}, write.Done(), write.Fail());
    ASSERT_TRUE(write.Await(h));
    ASSERT_TRUE(write.value);
    // Two keys were written and one is asked for, so a size of 1 shows that the key list filters
    // the answer.
    UserDataResult data = Read(*client, {"Nickname"});
    ASSERT_EQ(data.Data.size(), 1u);
    EXPECT_EQ(data.Data["Nickname"].Value, "Ann");
    EXPECT_EQ(data.Data["Nickname"].Permission, "Public");
    EXPECT_EQ(data.DataVersion, *write.value);

    for (const char* key : {"VIP", "YUX", "VADAZAZO", "DailyToken", "OnlineTime"}) {
        SCOPED_TRACE(key);
        Error e = Refused(*client, {{key, "999999"}});
        EXPECT_EQ(e.httpStatus, 403);
        // InitAccount is not run in this test, so these keys are not stored yet, and a write that
        // slipped through would show up as a count of 1.
        EXPECT_FALSE(Read(*client, {key}).Data.count(key));
    }
    // A refused call writes nothing of what it carried.
    Refused(*client, {{"Harmless", "1"}, {"VADAZAZO", "5"}});
    EXPECT_FALSE(Read(*client).Data.count("Harmless"));
}

TEST_F(BackendTest, APlayerNeitherReadsNorChangesAnotherPlayersData) {
    std::string first = SignIn(h, *client, "guest-first");
    // Gives the first player a stored YUX of "0", the value that must still be there after the
    // second player's bonus.
    Function(*client, fn::InitAccount);
    auto second = standIns.NewClient();
    std::string secondId = SignIn(h, *second, "guest-second");
    // If both sign-ins gave one account, the 403 checks below would be about a player's own data
    // and prove nothing.
    ASSERT_NE(first, secondId);

    Outcome<UserDataResult> read;
    second->GetUserData(first, {}, {}, read.Done(), read.Fail());
    Outcome<PlayerProfile> profile;
    second->GetPlayerProfile(first, {}, profile.Done(), profile.Fail());
    Outcome<AccountInfo> account;
    second->GetUserAccountInfo(first, {}, account.Done(), account.Fail());
    ASSERT_TRUE(read.Await(h) && profile.Await(h) && account.Await(h));
    // value_or avoids dereferencing an empty optional if one of the calls succeeds against
    // expectation.
    EXPECT_EQ(read.error.value_or(Error{}).httpStatus, 403);
    EXPECT_EQ(profile.error.value_or(Error{}).httpStatus, 403);
    EXPECT_EQ(account.error.value_or(Error{}).httpStatus, 403);

    // Server functions act for the session's player only; a named id in the parameters is ignored.
    Function(*second, fn::AddVIPBonus, {{"level", 5}, {"PlayFabId", first}});
    EXPECT_EQ(standIns.Stored(first, "YUX"), "0");
    // The level 5 bonus is 1,000,000,000, credited to the player of the session although the
    // parameters named the other one.
    EXPECT_EQ(standIns.Stored(secondId, "YUX"), "1000000000");
}

TEST_F(BackendTest, TitleDataIsSeededAndTimeFollowsTheServiceClock) {
    SignIn(h, *client, "guest-a");
    Outcome<std::map<std::string, std::string>> title;
    client->GetTitleData({"VIP3", "Contract ID"}, {}, title.Done(), title.Fail());
    ASSERT_TRUE(title.Await(h));
    ASSERT_TRUE(title.value);
    EXPECT_EQ(title.value->size(), 2u);
    EXPECT_EQ(title.value->at("VIP3"), "25000");

    standIns.SetTime(engine::DateTime::Make(2026, 12, 17, 23, 59, 50));
    Outcome<engine::DateTime> time;
    client->GetTime({}, time.Done(), time.Fail());
    ASSERT_TRUE(time.Await(h));
    ASSERT_TRUE(time.value);
    // The comparison is exact, so a clock set through SetTime must not run on while the call is
    // under way.
    EXPECT_EQ(*time.value, engine::DateTime::Make(2026, 12, 17, 23, 59, 50));
}

TEST_F(BackendTest, AccountInformationComesThroughTheTrustedServerForTheTicketsPlayer) {
    std::string id = SignIn(h, *client, "guest-secret-2");
    Outcome<AccountInfo> info;
    client->GetUserAccountInfo(id, {}, info.Done(), info.Fail());
    ASSERT_TRUE(info.Await(h));
    // The streamed text is evaluated only if the assertion fails, so info.error is not touched
    // after a success.
    ASSERT_TRUE(info.value) << info.error->Report();
    EXPECT_EQ(info.value->PlayFabId, id);
    EXPECT_THAT(info.value->UserInfo.dump(), Not(HasSubstr("guest-secret-2")));

    // The backend's server calls need the title secret, which only the trusted server holds.
    httplib::Client direct(standIns.backend().Url());
    auto noSecret = direct.Post("/Server/GetUserAccountInfo", "{\"PlayFabId\":\"" + id + "\"}", "application/json");
    auto wrongSecret = direct.Post("/Server/GetUserAccountInfo", {{kSecretHeader, "guess"}},
                                   "{\"PlayFabId\":\"" + id + "\"}", "application/json");
    // An httplib result is false when no response came, and has to be tested before its status is
    // read.
    ASSERT_TRUE(noSecret && wrongSecret);
    EXPECT_EQ(noSecret->status, 401);
    EXPECT_EQ(wrongSecret->status, 401);
}

TEST_F(BackendTest, AServerFunctionCallIsAppliedOnceEvenWhenRepeated) {
    std::string id = SignIn(h, *client, "guest-a");
    Function(*client, fn::InitAccount);
    // At VIP 2 one CreditToken moves 450 from DailyToken to VADAZAZO: 10000 - 450 = 9550. Had the
    // repeat been applied too, the values would be 900 and 9100.
    standIns.Seed(id, "VIP", "2");
    standIns.Seed(id, "DailyToken", "10000");
    // A client that repeats a call it lost the answer of sends the same CallId again.
    Outcome<LoginResult> raw;
    httplib::Client direct(standIns.backend().Url());
    // Signing in by hand with the same custom id opens a session on the same account and exposes
    // its ticket, which the raw calls below must send themselves.
    auto login = direct.Post("/Client/LoginWithCustomID", R"({"TitleId":")" + std::string(kDefaultTitleId) +
                                                              R"(","CustomId":"guest-a"})", "application/json");
    ASSERT_TRUE(login);
    std::string ticket = nlohmann::json::parse(login->body)["data"]["SessionTicket"];
    std::string body = R"({"FunctionName":"CreditToken","FunctionParameter":{},"CallId":"c-1"})";
    auto once = direct.Post("/Client/ExecuteCloudScript", {{kSessionHeader, ticket}}, body, "application/json");
    auto twice = direct.Post("/Client/ExecuteCloudScript", {{kSessionHeader, ticket}}, body, "application/json");
    ASSERT_TRUE(once && twice);
    // Equal bodies mean that the repeat gets the first call's result again, not one worked out
    // from the changed balances.
    EXPECT_EQ(once->body, twice->body);
    EXPECT_EQ(standIns.Stored(id, "VADAZAZO"), "450");
    EXPECT_EQ(standIns.Stored(id, "DailyToken"), "9550");
}

TEST_F(BackendTest, AFunctionThatRefusesItsInputChangesNothing) {
    std::string id = SignIn(h, *client, "guest-a");
    Function(*client, fn::InitAccount);
    struct Case {
        const char* function;
        nlohmann::json parameter;
    };
    // In order: a level above 5, a level given as text, a missing level, a number where the
    // restart test passes a boolean, an unknown function name, and an array in place of the
    // parameter object.
    for (const Case& c : std::vector<Case>{{fn::SetVIP, {{"level", 6}}},
                                           {fn::SetVIP, {{"level", "3"}}},
                                           {fn::AddVIPBonus, nlohmann::json::object()},
                                           {fn::RefillDailyToken, {{"newVIP", 1}}},
                                           {"NoSuchFunction", nlohmann::json::object()},
                                           {fn::DebitToken, nlohmann::json::array()}}) {
        SCOPED_TRACE(std::string(c.function) + " " + c.parameter.dump());
        Outcome<nlohmann::json> call;
        client->ExecuteCloudScript(c.function, c.parameter, {}, call.Done(), call.Fail());
        ASSERT_TRUE(call.Await(h));
        EXPECT_TRUE(call.error);
        EXPECT_EQ(call.answers, 1);
    }
    // Level 3 is well formed, so this refusal has to come from the stored text, which cannot be
    // read as an amount. The text must be left as it is, not replaced by zero plus the bonus.
    standIns.Seed(id, "YUX", "not a number");
    Outcome<nlohmann::json> bonus;
    client->ExecuteCloudScript(fn::AddVIPBonus, {{"level", 3}}, {}, bonus.Done(), bonus.Fail());
    ASSERT_TRUE(bonus.Await(h));
    ASSERT_TRUE(bonus.error);
    EXPECT_EQ(bonus.error->error, "InvalidStoredValue");
    EXPECT_EQ(standIns.Stored(id, "YUX"), "not a number");
    // This also covers the SetVIP calls of the loop: VIP is still at its starting "0".
    EXPECT_EQ(standIns.Stored(id, "VIP"), "0");
}

TEST_F(BackendTest, AnOwnerThatIsGoneGetsNoAnswer) {
    SignIn(h, *client, "guest-a");
    auto lifetime = std::make_shared<int>(0);
    int answers = 0;
    client->GetTime(std::weak_ptr<const void>(lifetime), [&](const engine::DateTime&) { ++answers; },
                    [&](const Error&) { ++answers; });
    // The owner goes away after the call has started but before the harness is pumped, so the
    // answer finds an expired weak_ptr.
    lifetime.reset();
    // A missing answer gives no event to wait for, so the test pumps for a fixed span. The lambdas
    // hold answers by reference, and it outlives that span.
    engine::testing::PumpFor(h, 0.3);
    EXPECT_EQ(answers, 0);
}

}  // namespace
}  // namespace backend::test
