// The v1 payload against a vector made with OpenSSL's command-line tool, not with this code:
//   K=7a3f1c9e5b2d8046a1c3e5f7092b4d6f8a0c2e4f6b8d0a1c3e5f7092b4d6f8a0 I=0f1e2d3c4b5a69788796a5b4c3d2e1f0
//   printf '%s' "$P" | openssl enc -aes-256-cbc -K $K -iv $I -nosalt > ct.bin
//   (cat ct.bin; printf '%s' $I | xxd -r -p) | openssl dgst -sha256 -mac HMAC -macopt hexkey:$K
#include <gtest/gtest.h>

#include <cstring>

#include "services/common/ethereum.h"
#include "services/walletconnect/messages.h"
#include "services/walletconnect/uri.h"

namespace {

using namespace walletconnect;

// Checks the three layers of a WalletConnect v1 message from the inside out: the encrypted
// payload, the connection address that carries the key to the wallet, and the bridge message that
// wraps the payload with a topic. The payload is held to fixed outside values, since a round trip
// alone would also pass if both directions shared a mistake. The other two are checked by round
// trips and by lists of input that must be refused.
constexpr const char* kKey = "7a3f1c9e5b2d8046a1c3e5f7092b4d6f8a0c2e4f6b8d0a1c3e5f7092b4d6f8a0";
constexpr const char* kIv = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
constexpr const char* kPlain =
    R"({"id":1703600000000123,"jsonrpc":"2.0","method":"personal_sign","params":["0x48656c6c6f","0x82bb72ac5e9f71890451fc70e208052799b1bb36"]})";
constexpr const char* kCipher =
    "3f01edbd3c188b62670818937967a716855ec115c624b632af901c163ebe5d40a35734ab99119cdcefb4c9ab711ade1d0714cb452ca0d1d5"
    "678133d8650ce18cb050cecf170e6f039f92e68c200343f1290b1bb12edb373202f671f582271afb683072fde8623c3c906c925360fe59f5"
    "cfda6ef9e6e181e4a8822d06da6e447fc376678195f7e81cece917e654a21897";
constexpr const char* kTag = "6f211bf3d1a0e426af6319c578b691a1e9ca83703559d59c6c0005c2a130449f";

// Fills a fixed-size byte array from hex. The text must be valid hex for at least out.size()
// bytes, because the copy takes that many without looking: 64 digits for a 32-byte key, 32 digits
// for a 16-byte IV.
template <class T>
T BytesOf(const char* hex) {
    T out{};
    std::string bytes = *services::eth::FromHex(hex);
    std::memcpy(out.data(), bytes.data(), out.size());
    return out;
}

TEST(PayloadTest, EncryptsToTheIndependentVectorAndBack) {
    SessionKey key = BytesOf<SessionKey>(kKey);
    // The IV is passed in only to make the result repeatable; the two-argument form used further
    // down picks its own.
    EncryptedPayload payload = Encrypt(key, kPlain, BytesOf<Iv>(kIv));
    EXPECT_EQ(payload.data, kCipher);
    EXPECT_EQ(payload.hmac, kTag);
    EXPECT_EQ(payload.iv, kIv);
    EXPECT_EQ(Decrypt(key, {kCipher, kTag, kIv}), kPlain);
}

TEST(PayloadTest, ATamperedOrForeignPayloadIsDropped) {
    SessionKey key = BytesOf<SessionKey>(kKey);
    std::string flipped = kCipher;
    // The digit at 5 is d and becomes 0, so the text is still valid hex and only the tag can give
    // the change away.
    flipped[5] = flipped[5] == '0' ? '1' : '0';
    std::string otherIv = kIv;
    // The tag covers the IV as well. CBC alone would accept another IV and merely garble the first
    // block.
    otherIv[0] = '1';
    SessionKey other = key;
    other[0] ^= 1;
    EXPECT_FALSE(Decrypt(key, {flipped, kTag, kIv}));
    EXPECT_FALSE(Decrypt(key, {kCipher, kTag, otherIv}));
    EXPECT_FALSE(Decrypt(other, {kCipher, kTag, kIv}));
    // Two hex digits fewer make a tag one byte short, which must not pass as a matching prefix.
    EXPECT_FALSE(Decrypt(key, {kCipher, std::string(kTag).substr(2), kIv}));
    EXPECT_FALSE(Decrypt(key, {"zz", kTag, kIv}));
    EXPECT_FALSE(Decrypt(key, {"", kTag, kIv}));
    // Fresh IVs: the same message never encrypts the same twice.
    EXPECT_NE(Encrypt(key, kPlain).data, Encrypt(key, kPlain).data);
}

TEST(UriTest, RoundTripsAndRefusesWhatIsNotAVersionOneAddress) {
    Uri uri{"8b1f3c6e-2a4d-4f9b-9c1e-7d5a3b2c1e0f", 1, "ws://127.0.0.1:8707", BytesOf<SessionKey>(kKey)};
    std::string text = uri.ToString();
    // The bridge is percent-encoded, so its own colons and slashes cannot be confused with the
    // address around it.
    EXPECT_EQ(text, std::string("wc:8b1f3c6e-2a4d-4f9b-9c1e-7d5a3b2c1e0f@1?bridge=ws%3A%2F%2F127.0.0.1%3A8707&key=") + kKey);
    std::optional<Uri> back = Uri::Parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->topic, uri.topic);
    EXPECT_EQ(back->bridge, uri.bridge);
    EXPECT_EQ(back->key, uri.key);
    // In order: version 2, a one-byte key, no bridge, another scheme, an empty topic, and a broken
    // percent escape.
    for (const std::string& bad : {std::string("wc:t@2?bridge=x&key=") + kKey, std::string("wc:t@1?bridge=x&key=00"),
                                   std::string("wc:t@1?key=") + kKey, std::string("http://t@1?bridge=x&key=") + kKey,
                                   std::string("wc:@1?bridge=x&key=") + kKey, std::string("wc:t@1?bridge=%ZZ&key=") + kKey})
        EXPECT_FALSE(Uri::Parse(bad)) << bad;
}

TEST(BridgeMessageTest, OnlySubAndPubWithATopicAreMessages) {
    std::optional<BridgeMessage> sub = BridgeMessage::Parse(R"({"topic":"a","type":"sub","payload":"","silent":true})");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->type, "sub");
    // Wrong types count as much as wrong values: a numeric topic or an object as payload must give
    // no message instead of a JSON exception.
    for (const char* bad : {R"({"topic":"","type":"sub"})", R"({"topic":"a","type":"ack"})", R"({"topic":5,"type":"pub"})",
                            R"([1,2])", "not json", R"({"topic":"a","type":"pub","payload":{}})"})
        EXPECT_FALSE(BridgeMessage::Parse(bad)) << bad;
    SessionKey key = NewSessionKey();
    nlohmann::json rpc = Request(7, "personal_sign", nlohmann::json::array({"0x00"}));
    BridgeMessage pub = Publish("peer", key, rpc);
    // Goes the whole way: the request is encrypted, written as text, parsed and opened again with
    // the same key.
    EXPECT_EQ(Open(*BridgeMessage::Parse(pub.ToText()), key), rpc);
    EXPECT_FALSE(Open(pub, NewSessionKey()));
}

}  // namespace
