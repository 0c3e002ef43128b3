// Keccak, addresses and personal_sign against vectors published for Ethereum, not computed here.
#include <gtest/gtest.h>

#include "services/common/ethereum.h"

namespace {

using namespace services::eth;

std::string HexOf(const Bytes32& b) { return ToHex(std::string_view(reinterpret_cast<const char*>(b.data()), b.size())); }

TEST(EthereumTest, KeccakIsTheOriginalKeccakNotSha3) {
    EXPECT_EQ(HexOf(Keccak256("")), "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470");
    // SHA3-256("") would be a7ffc6f8...; the selector of transfer(address,uint256) is a9059cbb.
    EXPECT_EQ(HexOf(Keccak256("transfer(address,uint256)")).substr(0, 8), "a9059cbb");
}

TEST(EthereumTest, KeyOneHasItsWellKnownAddress) {
    Bytes32 one{};
    one[31] = 1;
    EXPECT_EQ(AddressOfKey(one), "0x7e5f4552091a69125d5dfcb7b8c2659029395bdf");
    EXPECT_FALSE(AddressOfKey(Bytes32{}));
    EXPECT_FALSE(ParsePrivateKey("0x" + std::string(64, 'f')));  // above the group order
    EXPECT_FALSE(ParsePrivateKey("12"));
    EXPECT_TRUE(ParsePrivateKey(std::string(63, '0') + "1"));
}

TEST(EthereumTest, APersonalSignatureRecoversItsSignerAndNoOther) {
    Bytes32 key = NewPrivateKey();
    std::string message = "Moralis Authentication\n\nId: app:42";
    std::string signature = PersonalSign(key, message);
    ASSERT_EQ(signature.size(), 132u);
    EXPECT_EQ(RecoverPersonalSigner(message, signature), AddressOfKey(key));
    EXPECT_NE(RecoverPersonalSigner(message + " ", signature), AddressOfKey(key));
    for (const std::string& bad : {std::string("0x"), signature.substr(0, 130), signature + "00", std::string("0x") + std::string(130, 'z'),
                                   signature.substr(0, 130) + "1d"})
        EXPECT_FALSE(RecoverPersonalSigner(message, bad)) << bad.size();
}

TEST(EthereumTest, MessageHashFollowsEip191) {
    // The personal-message hash of "hello" as wallets compute it.
    EXPECT_EQ(HexOf(PersonalMessageHash("hello")), "50b2c43fd39106bafbba0da34fc430e1f91e3c96ea2acee2bc34119f92b37750");
}

}  // namespace
