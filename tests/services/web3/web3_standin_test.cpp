// The Web3 client against its stand-in on loopback: the wallet sign-in with its single-use nonce,
// what is refused, the session, and the chain's balances.
#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/services/web3/web3_fixture.h"

namespace {

using namespace web3;
using namespace web3::test;
using services::eth::AddressOfKey;
using services::eth::NewPrivateKey;
using services::eth::PersonalSign;

class Web3Test : public ::testing::Test {
protected:
    engine::testing::Harness h;
    Web3StandIns standIns;
    // Must stay below h and standIns: its initialiser pumps the harness and connects to the
    // running server, so both have to exist first.
    std::shared_ptr<Client> client = standIns.NewClient(h);

    // Logs in with the given auth data; the error when refused.
    std::optional<Error> Refusal(const nlohmann::json& authData) {
        // An empty result means the login succeeded, so calling this with good auth data also
        // starts a session and uses up the nonce.
        Outcome<User> login;
        client->LogIn(authData, {}, login.Done(), login.Fail());
        EXPECT_TRUE(login.Await(h));
        return login.error;
    }
};

TEST_F(Web3Test, AWalletSignsInWithTheNonceAndIsTheSessionsUser) {
    services::eth::Bytes32 key = NewPrivateKey();
    std::string address = *AddressOfKey(key);
    std::optional<User> user = SignInWallet(h, *client, key);
    ASSERT_TRUE(user);
    EXPECT_TRUE(client->IsLoggedIn());
    // The outer optional tells whether the call succeeded, the inner one whether the session has a
    // user.
    Outcome<std::optional<User>> me;
    client->CurrentUser({}, me.Done(), me.Fail());
    ASSERT_TRUE(me.Await(h));
    ASSERT_TRUE(me.value && *me.value);
    EXPECT_EQ(EthAddressOf(**me.value), address);
    EXPECT_EQ((*me.value)->objectId, user->objectId);

    // The same wallet again is the same user.
    std::optional<User> again = SignInWallet(h, *client, key);
    // The second sign-in fetches a nonce of its own, as the first one is spent. The equal objectId
    // shows that the account belongs to the address and not to the session.
    ASSERT_TRUE(again);
    EXPECT_EQ(again->objectId, user->objectId);
}

TEST_F(Web3Test, ForgedForeignReplayedExpiredAndForeignAppSignaturesAreRefused) {
    services::eth::Bytes32 key = NewPrivateKey(), other = NewPrivateKey();
    std::string address = *AddressOfKey(key);
    // An empty id stands for the address of key, so a case names an id only when it is to differ
    // from the signer.
    auto auth = [&](const std::string& signature, const std::string& message, std::string id = "") {
        return nlohmann::json{{"id", id.empty() ? address : id}, {"signature", signature}, {"data", message}};
    };
    // The cases share this one issued nonce, which must survive their refusals because the honest
    // login below needs it.
    std::string message = SignInMessage(kDefaultAppId, Nonce(h, *client));
    struct Case {
        const char* name;
        nlohmann::json authData;
    };
    std::string upper = address;
    // Starts at 2 to leave the "0x" prefix as it is. The cast to unsigned char is needed because
    // toupper is undefined for negative char values.
    for (size_t i = 2; i < upper.size(); ++i) upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
    // The forged signature has the right length, 65 bytes: 128 digits for its two 32-byte halves
    // and "1b" for the recovery byte. The cases with a wrong nonce or app are properly signed by
    // key, so the signature itself is no reason to refuse them.
    for (const Case& c : std::vector<Case>{
             {"forged", auth("0x" + std::string(128, '1') + "1b", message)},
             {"another wallet's signature", auth(PersonalSign(other, message), message)},
             {"signed by the id's key for another address", auth(PersonalSign(key, message), message, *AddressOfKey(other))},
             {"a nonce never issued", auth(PersonalSign(key, SignInMessage(kDefaultAppId, "12345")), SignInMessage(kDefaultAppId, "12345"))},
             {"no nonce", auth(PersonalSign(key, SignInMessage(kDefaultAppId, "0")), SignInMessage(kDefaultAppId, "0"))},
             {"another app", auth(PersonalSign(key, SignInMessage("other-app", "1")), SignInMessage("other-app", "1"))},
             {"an id not in lower case", auth(PersonalSign(key, message), message, upper)},
             {"no auth data", nlohmann::json::object()},
         }) {
        SCOPED_TRACE(c.name);
        std::optional<Error> refused = Refusal(c.authData);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->httpStatus, 400);
    }
    EXPECT_FALSE(client->IsLoggedIn());

    // The refusals did not use the nonce up: the honest signature still signs in, once.
    nlohmann::json honest = auth(PersonalSign(key, message), message);
    // The first call spends the nonce, and the second sends identical data, so its refusal can
    // come only from the nonce having been used.
    EXPECT_FALSE(Refusal(honest));
    std::optional<Error> replayed = Refusal(honest);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->code, code::InvalidAuthData);

    std::string late = SignInMessage(kDefaultAppId, Nonce(h, *client));
    // The message and signature are good; only the clock moves, 301 seconds past the issue of the
    // nonce.
    standIns.Advance(301 * 1000);
    EXPECT_TRUE(Refusal(auth(PersonalSign(key, late), late)));
}

TEST_F(Web3Test, LogOutEndsTheSessionOnTheServer) {
    ASSERT_TRUE(SignInWallet(h, *client, NewPrivateKey()));
    // Kept before logging out, because the direct request at the end presents this old token
    // again.
    std::string token = client->SessionToken();
    bool out = false;
    client->LogOut({}, [&] { out = true; });
    // Checked before pumping: the client counts as logged out at once, without waiting for the
    // server. The wait that follows lets the server finish before it is asked about the session.
    EXPECT_FALSE(client->IsLoggedIn());
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return out; }));
    Outcome<std::optional<User>> me;
    client->CurrentUser({}, me.Done(), me.Fail());
    ASSERT_TRUE(me.Await(h));
    // Having no user is a successful answer with an empty value, not an error.
    EXPECT_TRUE(me.value && !*me.value);
    // A plain HTTP client sends the old token itself, which shows that the server ended the
    // session and not merely that the client forgot it.
    httplib::Client direct(standIns.Url());
    auto answer = direct.Get("/users/me", {{kAppIdHeader, kDefaultAppId}, {kSessionHeader, token}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400);
    EXPECT_EQ(nlohmann::json::parse(answer->body)["code"], code::InvalidSessionToken);
}

TEST_F(Web3Test, BalancesComeInChainOrderAndAnUnknownChainOrAddressIsRefused) {
    std::string address = "0x00000000000000000000000000000000000000Aa";
    // The tokens are stored under the lower-case address but queried with the mixed-case one, so
    // the lookup must not depend on case. The second token's relative picture path has to come
    // back as a full URL.
    standIns.SetTokens(address, {AppToken("5"), {"0x1111111111111111111111111111111111111111", "Other", "OTH", "", "thumbnails/oth.png", "6", "7"}});
    // Balances are decimal strings in smallest units: this one is 1.5 coins at 18 decimals.
    standIns.standIn().store().Run([&] { standIns.standIn().store().PutNative(services::eth::Lower(address), 56, "1500000000000000000"); });
    Outcome<std::vector<TokenBalance>> tokens;
    client->GetTokenBalances(address, 56, {}, tokens.Done(), tokens.Fail());
    ASSERT_TRUE(tokens.Await(h));
    ASSERT_TRUE(tokens.value);
    ASSERT_EQ(tokens.value->size(), 2u);
    EXPECT_EQ((*tokens.value)[0].name, "Plinkora");
    EXPECT_EQ((*tokens.value)[1].thumbnail, standIns.standIn().PicturesUrl() + "/thumbnails/oth.png");
    Outcome<std::string> native;
    client->GetNativeBalance(address, 56, {}, native.Done(), native.Fail());
    ASSERT_TRUE(native.Await(h));
    EXPECT_EQ(native.value, "1500000000000000000");
    Outcome<std::vector<TokenBalance>> none;
    // Nothing was stored for chain 97, and the answer is an empty list rather than an error.
    client->GetTokenBalances(address, 97, {}, none.Done(), none.Fail());
    ASSERT_TRUE(none.Await(h));
    EXPECT_TRUE(none.value && none.value->empty());

    Outcome<std::vector<TokenBalance>> bad;
    // Text that is not an address must give an error, which an empty list of tokens would hide.
    client->GetTokenBalances("0x12'; DROP TABLE tokens; --", 56, {}, bad.Done(), bad.Fail());
    ASSERT_TRUE(bad.Await(h));
    EXPECT_TRUE(bad.error);
}

TEST_F(Web3Test, AWrongApplicationIdIsRefused) {
    auto stranger = std::make_shared<Client>();
    // ready starts as true and answered is tracked separately, so the final false can come only
    // from the callback.
    bool answered = false, ready = true;
    stranger->Initialize(standIns.Url(), "not-this-app", {}, [&](bool ok) { answered = true, ready = ok; });
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return answered; }));
    EXPECT_FALSE(ready);
}

}  // namespace
