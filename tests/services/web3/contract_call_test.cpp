// The reward claim's call data and the signed transactions that carry it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/testing/harness.h"
#include "engine/testing/pump.h"
#include "services/common/eth_transaction.h"
#include "services/web3/contract_call.h"

namespace web3 {
namespace {

using services::eth::Uint256;

// Follows a reward claim from its arguments to a signed transaction: the contract's interface
// gives a function's signature and call data, the client hands the call to a wallet, and a signed
// transaction yields its sender and chain again. The interface is read from the shipped contract
// file, so a change to that file shows up here. Expected bytes are written out as fixed text where
// possible, and each stage also has input it must refuse.
nlohmann::json RewardsAbi() {
    std::ifstream in(std::string(TRIO_ASSETS_DIR) + "/Contracts/Rewards.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

std::string Hex(const std::string& bytes) { return services::eth::ToHex(bytes); }

TEST(ContractCallTest, TheClaimIsItsSelectorAndTheIdAsOneWord) {
    nlohmann::json abi = RewardsAbi();
    EXPECT_EQ(FunctionSignature(abi, "claimReward"), "claimReward(uint256)");
    // The selector is a hash of exactly this text, so a space or a parameter name in it would call
    // another function.
    EXPECT_EQ(FunctionSignature(abi, "safeTransferFrom"), "safeTransferFrom(address,address,uint256,uint256,bytes)");
    std::string error;
    // Arguments are hex without a prefix, and an odd number of digits is fine: 0ff is 255.
    std::optional<std::string> data = EncodeCall(abi, "claimReward", {"0ff"}, error);
    ASSERT_TRUE(data) << error;
    // Keccak-256("claimReward(uint256)") begins ae169a50 (worked out apart from this code).
    EXPECT_EQ(Hex(*data), "ae169a50" + std::string(62, '0') + "ff");
    std::optional<DecodedCall> call = DecodeCall(abi, *data, error);
    ASSERT_TRUE(call) << error;
    EXPECT_EQ(call->function, "claimReward");
    EXPECT_EQ(call->words, std::vector<Uint256>{255});
}

TEST(ContractCallTest, CallsThatDoNotFitTheInterfaceAreRefused) {
    nlohmann::json abi = RewardsAbi();
    std::string error;
    // In order: a name the interface lacks, a missing argument, and text that is not hex.
    EXPECT_FALSE(EncodeCall(abi, "claimRewards", {"1"}, error));
    EXPECT_FALSE(EncodeCall(abi, "claimReward", {}, error));
    EXPECT_FALSE(EncodeCall(abi, "claimReward", {"xyz"}, error));
    // 64 hex digits fill a 256-bit word, so a 65th that is not a leading zero cannot fit.
    EXPECT_FALSE(EncodeCall(abi, "claimReward", {std::string(65, '1')}, error)) << "above 2^256";
    EXPECT_FALSE(EncodeCall(abi, "mint", {"1", "1", "u", "00"}, error)) << "string and bytes are not spoken";
    std::string claim = *EncodeCall(abi, "claimReward", {"1"}, error);
    // A whole claim is 4 + 32 = 36 bytes, so 35 leaves the word one byte short, and the next case
    // makes it 68.
    EXPECT_FALSE(DecodeCall(abi, claim.substr(0, 35), error)) << "a short word";
    EXPECT_FALSE(DecodeCall(abi, claim + std::string(32, '\0'), error)) << "a word too many";
    // The length is given so that exactly these four bytes replace the selector.
    EXPECT_FALSE(DecodeCall(abi, std::string("\x12\x34\x56\x78", 4) + claim.substr(4), error)) << "an unknown selector";
}

TEST(ContractCallTest, TokenIdsAreDecimalsWithinTwoToThe256) {
    EXPECT_EQ(ParseTokenId("7"), Uint256(7));
    // Leading zeros are allowed and do not mean octal.
    EXPECT_EQ(ParseTokenId("07"), Uint256(7));
    EXPECT_EQ(ParseTokenId(services::eth::MaxUint256().str()), services::eth::MaxUint256());
    // The long number is 2^256 itself, one above the largest id accepted just before.
    for (const char* bad : {"", "-1", "1.5", "0x10", " 1", "abc",
                            "115792089237316195423570985008687907853269984665640564039457584007913129639936"})
        EXPECT_FALSE(ParseTokenId(bad)) << bad;
    // The id is written in hex, with a 0 in front when the first digit would be 8 or more: 10 is a
    // and becomes 0a, 255 becomes 0ff, but 127 stays 7f. EncodeCall takes this form.
    EXPECT_EQ(TokenIdArgument(1), "1");
    EXPECT_EQ(TokenIdArgument(10), "0a");
    EXPECT_EQ(TokenIdArgument(255), "0ff");
    EXPECT_EQ(TokenIdArgument(0), "0");
    EXPECT_EQ(TokenIdArgument(0x7f), "7f");
}

TEST(ContractCallTest, AContractTransactionGoesToTheWalletWithItsCallAndItsChain) {
    engine::testing::Harness h;
    Client client;
    std::vector<nlohmann::json> sent;
    // Stands in for the wallet: it records the transaction and answers at once, so the checks
    // after the first call need no pumping.
    client.UseWallet([&](const nlohmann::json& t, Client::Done<std::string> done, auto) {
        sent.push_back(t);
        done("0x" + std::string(64, 'e'));
    });
    const std::string rewards = "0x6c3f1a9e2b4d8f0a7c5e3b1d9f2a4c6e8b0d2f47", from = "0xAbC0000000000000000000000000000000000def";
    client.RegisterContract({"Rewards", RewardsAbi().dump(), "mumbai", rewards});
    std::optional<std::string> hash;
    ExecuteContractFunction(client, "Rewards", "mumbai", "claimReward", from, 80000, 0, {"0ff"},
                            [&](const std::string& answer) { hash = answer; }, {});
    ASSERT_EQ(sent.size(), 1u);
    // Numbers go out as hex with a prefix: 80000 is 0x13880, and the chain 80001 is 0x13881. The
    // sender keeps its mixed case.
    EXPECT_EQ(sent[0], (nlohmann::json{{"from", from},
                                       {"to", rewards},
                                       {"gas", "0x13880"},
                                       {"value", "0x0"},
                                       {"data", "0xae169a50" + std::string(62, '0') + "ff"},
                                       {"chainId", "0x13881"}}));
    EXPECT_EQ(hash, "0x" + std::string(64, 'e'));

    int refused = 0;
    auto fail = [&](const Error&) { ++refused; };
    // Each call has one thing wrong: a contract name never registered, a chain the contract is not
    // registered for, and an argument that is not hex.
    ExecuteContractFunction(client, "Awards", "mumbai", "claimReward", from, 80000, 0, {"1"}, {}, fail);
    ExecuteContractFunction(client, "Rewards", "bsc", "claimReward", from, 80000, 0, {"1"}, {}, fail);
    ExecuteContractFunction(client, "Rewards", "mumbai", "claimReward", from, 80000, 0, {"-1"}, {}, fail);
    // Failures may arrive on a later frame, so they are pumped for.
    ASSERT_TRUE(engine::testing::PumpUntil(h, [&] { return refused == 3; }));
    EXPECT_EQ(sent.size(), 1u) << "nothing more was sent";
}

TEST(ContractCallTest, ASignedTransactionNamesItsChainAndRecoversItsSender) {
    // The worked example of EIP-155: this key, this transaction, signed for chain 1.
    services::eth::Bytes32 key = *services::eth::ParsePrivateKey("4646464646464646464646464646464646464646464646464646464646464646");
    services::eth::Transaction t{.nonce = 9, .gasPrice = Uint256("20000000000"), .gas = 21000,
                                 .to = "0x3535353535353535353535353535353535353535", .value = Uint256("1000000000000000000"),
                                 .data = "", .chainId = 1};
    std::string raw = services::eth::SignTransaction(key, t);
    // Near the end, 25 is the v value, 37 in decimal: chain 1 times 2 plus 35, plus a parity of 0.
    // That is how the signature carries its chain.
    EXPECT_EQ(raw,
              "0xf86c098504a817c800825208943535353535353535353535353535353535353535880de0b6b3a76400008025a028ef61340bd939bc2195fe"
              "537567866003e1a15d3c71ff63e1590620aa636276a067cbe9d8997f761aecb703304b3800ccf555c9f3dc64214b297fb1966a3b6d83");
    std::string error;
    std::optional<services::eth::SignedTransaction> parsed = services::eth::ParseSignedTransaction(raw, error);
    ASSERT_TRUE(parsed) << error;
    // The sender is not a field of the transaction; it is recovered from the signature, so a
    // wrongly hashed transaction would give another address.
    EXPECT_EQ(parsed->sender, services::eth::AddressOfKey(key));
    EXPECT_EQ(parsed->transaction.chainId, 1u);
    EXPECT_EQ(parsed->transaction.nonce, 9);
    EXPECT_EQ(parsed->transaction.to, "0x3535353535353535353535353535353535353535");
    EXPECT_EQ(parsed->transaction.value, Uint256("1000000000000000000"));
    // Another chain's signature of the same transaction differs and names that chain.
    t.chainId = 80001;
    std::optional<services::eth::SignedTransaction> mumbai =
        services::eth::ParseSignedTransaction(services::eth::SignTransaction(key, t), error);
    ASSERT_TRUE(mumbai) << error;
    EXPECT_EQ(mumbai->transaction.chainId, 80001u);
    EXPECT_EQ(mumbai->sender, parsed->sender);
    EXPECT_NE(mumbai->hash, parsed->hash);
    // In order: nothing, twenty bytes that are no transaction, the last byte cut off, and one byte
    // too many. Trailing bytes are refused so that one transaction has one text.
    for (std::string bad : {std::string("0x"), "0x" + std::string(40, 'f'), raw.substr(0, raw.size() - 2), raw + "00"})
        EXPECT_FALSE(services::eth::ParseSignedTransaction(bad, error)) << bad;
}

}  // namespace
}  // namespace web3
